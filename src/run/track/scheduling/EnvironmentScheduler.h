#pragma once

#include "core/logging/Log.h"
#include "core/random/WeightedRandom.h"
#include "run/track/scheduling/SchedulerConfigs.h"

#include <map>

namespace kestrel::run {

/// Draws the pieces of one group so that none comes again, at any length, before the others have.
class EnvironmentSchedulerChunkSelector {
public:
    [[nodiscard]] static EnvironmentSchedulerChunkSelector
    CreateFromWeightedChunkData(std::span<const EnvironmentThemeChunkWeighted> chunks,
                                std::shared_ptr<IRandomizer> randomizer);

    /// A piece of length 0 when none is short enough.
    EnvironmentThemeChunk NextWithMaximumLength(int maximumLength);

private:
    std::vector<WeightedCycle<EnvironmentThemeChunk>> _groupings; ///< Number k holds the pieces up to k + 1 units.
    std::shared_ptr<IRandomizer> _randomizer;
};

/// Fills the length of each chunk with scenery from one group of its district's themes.
class EnvironmentScheduler final : public IEnvironment {
public:
    EnvironmentScheduler(Log log, std::shared_ptr<IRandomizer> randomizer,
                         std::vector<std::shared_ptr<EnvironmentThemeConfig>> themes);

    /// Without a configuration there is no scenery.
    [[nodiscard]] static std::shared_ptr<EnvironmentScheduler>
    FromConfig(Log log, std::shared_ptr<IRandomizer> randomizer, const EnvironmentThemesConfig* config);

    std::span<const EnvironmentChunk> Query(const EnvironmentQuery& query) override;

private:
    const EnvironmentThemeGroup* PickGroup(const EnvironmentQuery& query);
    void Fill(const EnvironmentThemeGroup& group, std::span<const ChunkEnvironmentSegment> segments);
    void FillBody(const EnvironmentThemeGroup& group, const ChunkEnvironmentSegment& segment);
    [[nodiscard]] bool Fits(const EnvironmentThemeChunk& piece, const ChunkEnvironmentSegment& segment,
                            std::string_view warning) const;
    void Append(const EnvironmentThemeChunk& piece);
    void AppendGap(int length);

    Log _log;
    std::shared_ptr<IRandomizer> _rand;
    std::vector<std::shared_ptr<EnvironmentThemeConfig>> _themes;
    WeightedLoopedList<const EnvironmentThemeGroup*> _groupCandidates;
    std::map<const EnvironmentThemeGroup*, EnvironmentSchedulerChunkSelector> _groupSelectors;
    std::vector<EnvironmentChunk> _buffer;
    ContentTrail _named; ///< The theme of the group that the query picked.
};

} // namespace kestrel::run
