#pragma once

#include "run/track/scheduling/IScheduler.h"

namespace kestrel::run {

/// Chunks played in order.
class SchedulerChunksetSequentialConfig final : public Asset {
public:
    std::vector<SchedulerChunkDescription> Chunks;
    KESTREL_FIELDS(Chunks)

    /// Each chunk loads as the track loads it, however far into a run it comes.
    void Check() const override;
};

struct SchedulerChunkDescriptionWeighted {
    float Weight = 1;
    SchedulerChunkDescription Desc;
    KESTREL_FIELDS(Weight, Desc)
};

/// Chunks drawn by weight, each once before any comes again.
class SchedulerChunksetWeightedConfig final : public Asset {
public:
    std::vector<SchedulerChunkDescriptionWeighted> Chunks;
    KESTREL_FIELDS(Chunks)

    /// Each chunk loads as the track loads it, however far into a run it comes.
    void Check() const override;
};

/// Which chunks one district is made of.
class InfiniteRulesetConfig final : public Asset {
public:
    struct ChunksetWithDistance {
        int ActiveFromDistance = 0;
        std::shared_ptr<SchedulerChunksetWeightedConfig> Chunkset;
        KESTREL_FIELDS(ActiveFromDistance, Chunkset)
    };

    std::shared_ptr<ThemeStackConfig> District;
    int AgnosticCycleCount = 2; ///< This many shared chunks, then...
    int SpecificCycleCount = 2; ///< ...this many of the district's own.
    std::vector<ChunksetWithDistance> AgnosticChunksets;
    std::vector<ChunksetWithDistance> SpecificChunksets;
    std::vector<ChunksetWithDistance> BreatherChunksets;
    std::vector<ChunksetWithDistance> SecretChunksets;
    std::vector<ChunksetWithDistance> LeadinChunksets;
    std::vector<ChunksetWithDistance> LeadoutChunksets;
    KESTREL_FIELDS(District, AgnosticCycleCount, SpecificCycleCount, AgnosticChunksets, SpecificChunksets,
                   BreatherChunksets, SecretChunksets, LeadinChunksets, LeadoutChunksets)
};

class InfiniteSchedulerConfig final : public Asset {
public:
    /// Both ends included.
    struct IntRange {
        int Min = 0;
        int Max = 0;
        KESTREL_FIELDS(Min, Max)
    };
    struct FrequencyByDistance {
        int ActiveFromDistance = 0;
        int Frequency = 0;
        KESTREL_FIELDS(ActiveFromDistance, Frequency)
    };
    /// Takes the place of the prelude and the rulesets while the profile stands at that step of the tutorial.
    struct OnboardingStep {
        int TutorialStep = 0;
        std::shared_ptr<SchedulerChunksetSequentialConfig> OnboardingChunkset;
        std::shared_ptr<InfiniteRulesetConfig> OnboardingRuleset;
        KESTREL_FIELDS(TutorialStep, OnboardingChunkset, OnboardingRuleset)
    };

    IntRange ChunksPerDistrict{10, 14};
    IntRange SecretChunkFrequency{8, 12};
    int SecretChunkLimit = 3; ///< In one run.
    std::vector<FrequencyByDistance> BreatherChunkFrequency{{0, 5}, {2000, 7}};
    std::shared_ptr<SchedulerChunksetSequentialConfig> StartChunkset;
    std::vector<OnboardingStep> OnboardingSteps;
    std::vector<std::shared_ptr<InfiniteRulesetConfig>> Rulesets;
    KESTREL_FIELDS(ChunksPerDistrict, SecretChunkFrequency, SecretChunkLimit, BreatherChunkFrequency, StartChunkset,
                   OnboardingSteps, Rulesets)
};

/// A piece of scenery. The cook bakes name and length from its template.
struct EnvironmentThemeChunk {
    EnvironmentChunkReference Reference;
    std::string Name;
    int Length = 0; ///< Units.
    KESTREL_FIELDS(Reference, Name, Length)

    [[nodiscard]] bool IsValid() const { return static_cast<bool>(Reference); }
    bool operator==(const EnvironmentThemeChunk&) const = default;
};

struct EnvironmentThemeChunkWeighted {
    float Weight = 1;
    EnvironmentThemeChunk Chunk;
    KESTREL_FIELDS(Weight, Chunk)
};

/// Pieces that go together beside one chunk.
struct EnvironmentThemeGroup {
    std::string Name;
    float Weight = 1;
    int ChunkLengthMoreThan = 0; ///< Units; 0 is no bound.
    int ChunkLengthLessThan = 0;
    ChunkEnvironmentFlags ChunkEnvironmentFlagsToSkip{};
    EnvironmentThemeChunk StartChunk;
    EnvironmentThemeChunk EndChunk;
    std::vector<EnvironmentThemeChunkWeighted> Chunks;
    KESTREL_FIELDS(Name, Weight, ChunkLengthMoreThan, ChunkLengthLessThan, ChunkEnvironmentFlagsToSkip, StartChunk,
                   EndChunk, Chunks)
};

class EnvironmentThemeConfig final : public Asset {
public:
    ThemeConfigReference ThemeRef;
    std::vector<EnvironmentThemeGroup> Groups;
    KESTREL_FIELDS(ThemeRef, Groups)
};

class EnvironmentThemesConfig final : public Asset {
public:
    std::vector<std::shared_ptr<EnvironmentThemeConfig>> Themes;
    KESTREL_FIELDS(Themes)
};

class SchedulersConfig final : public Asset {
public:
    std::shared_ptr<InfiniteSchedulerConfig> InfiniteScheduler;
    std::shared_ptr<EnvironmentThemesConfig> EnvironmentScheduler;
    std::vector<std::shared_ptr<ThemeStackConfig>> DebugDistricts;
    std::vector<std::shared_ptr<InfiniteSchedulerConfig>> DebugSchedulers;
    std::vector<std::shared_ptr<SchedulerChunksetSequentialConfig>> DebugChunksets;
    KESTREL_FIELDS(InfiniteScheduler, EnvironmentScheduler, DebugDistricts, DebugSchedulers, DebugChunksets)
};

} // namespace kestrel::run
