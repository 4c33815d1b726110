/*
 * Holds the rules that steer an endless run: chunk sets and frequencies looked up by distance, and
 * a cycle that picks the ruleset. The static makers build them from the configuration; afterwards
 * a caller finds the range for a distance and draws from its set. Looking up a frequency leaves
 * the rules unchanged, while drawing a chunk alters them.
 */
#pragma once

#include "core/random/WeightedRandom.h"
#include "run/track/scheduling/SchedulerConfigs.h"

namespace kestrel::run {

/// Turns the endless scheduler's configuration into checked rules for one run. Every failure is a SchedulerException.
/// Distance ranges include both ends; on a shared border the earlier range wins.
struct InfiniteSchedulerRules {
    /// What the player may see.
    struct Restrictions {
        int TutorialStep = 0;
        // Takes effect only if a ruleset of that district is kept; otherwise the first ruleset is
        // drawn freely.
        std::optional<DataTag> StartWithDistrict;
        std::optional<std::vector<DataTag>> AvailableDistricts; ///< Absent: all.

        [[nodiscard]] bool IsDistrictAvailable(const ThemeStackConfig& district) const;
        [[nodiscard]] bool MustStartWithDistrict(const ThemeStackConfig& district) const;
    };

    struct ChunksetSequential {
        std::string Label;
        std::vector<SchedulerChunkDescription> Chunks;
        ContentTrail Source; ///< The set's asset.

        [[nodiscard]] int Count() const { return static_cast<int>(Chunks.size()); }
        [[nodiscard]] const SchedulerChunkDescription& AtIndex(int index) const { return Chunks.at(index); }
    };

    struct ChunksetWeighted {
        std::string Label;
        // Number of usable chunks, fixed when the set is made; draws don't lower it.
        int Count = 0;
        WeightedCycle<SchedulerChunkDescription> Chunks;
        ContentTrail Source; ///< The set's asset.

        SchedulerChunkDescription Random(IRandomizer& rand);
    };

    struct DistanceRange {
        int Start = 0;
        int End = 0;

        [[nodiscard]] bool IsInRange(float distance) const {
            // An int limit turns into a nearby float, so an End of INT_MAX compares as 2147483648.
            return static_cast<float>(Start) <= distance && distance <= static_cast<float>(End);
        }
    };

    struct ChunksetInDistanceRange : DistanceRange {
        ChunksetWeighted Chunks;
    };

    struct ChunksetsInDistanceRanges {
        std::vector<ChunksetInDistanceRange> Chunksets;

        // The reference isn't const because a draw from the set changes its cycle.
        [[nodiscard]] ChunksetInDistanceRange& ForDistance(float distance);
    };

    struct FrequencyRandom {
        int Min = 0;
        int Max = 0; ///< Included.

        [[nodiscard]] int PickRandom(IRandomizer& rand) const;
    };

    struct FrequencyInDistanceRange : DistanceRange {
        int Frequency = 0;
    };

    struct FrequencyInDistanceRanges {
        std::vector<FrequencyInDistanceRange> Ranges;

        // The first range that holds the distance wins: with starts 0 and 2000 and frequencies 5
        // and 7, distance 2000 gives 5 and 2001 gives 7.
        [[nodiscard]] int PickFrequencyForDistance(float distance, int fallback) const;
    };

    struct DistrictRuleset {
        std::string Label;
        ThemeStackReferences Theme;
        // MakeDistrictRuleset leaves both counts at zero or above and at least one of them
        // positive.
        int AgnosticCycleCount = 0;
        int SpecificCycleCount = 0;
        ChunksetsInDistanceRanges Agnostic, Specific, Breather, Secret, Leadin, Leadout;
    };

    /// Its cycles remember what was drawn, so it serves one scheduler.
    struct Rules {
        ChunksetSequential ChunksPrelude;
        FrequencyRandom ChunksPerDistrict;
        FrequencyInDistanceRanges ChunksPerBreather;
        FrequencyRandom ChunksPerSecret;
        int ChunksSecretLimit = 0;
        std::vector<DistrictRuleset> Rulesets;
        // Yields indices into Rulesets, so the two must be built together and Rulesets must keep
        // its order afterwards.
        WeightedCycle<int> RulesetsCycler;
    };

    [[nodiscard]] static Rules MakeRules(const InfiniteSchedulerConfig& input, const Restrictions& restrictions);
    [[nodiscard]] static DistrictRuleset MakeDistrictRuleset(const InfiniteRulesetConfig* input);
    [[nodiscard]] static ChunksetsInDistanceRanges
    MakeChunksetsInDistanceRanges(std::span<const InfiniteRulesetConfig::ChunksetWithDistance> inputs);
    [[nodiscard]] static ChunksetWeighted MakeChunksetWeighted(const SchedulerChunksetWeightedConfig* input);
    [[nodiscard]] static ChunksetSequential MakeSequentialChunkset(const SchedulerChunksetSequentialConfig* input);
    [[nodiscard]] static FrequencyInDistanceRanges
    MakeFrequencyInDistanceRanges(std::span<const InfiniteSchedulerConfig::FrequencyByDistance> inputs);
};

} // namespace kestrel::run
