#pragma once

#include "run/track/scheduling/InfiniteSchedulerRules.h"

namespace kestrel::run {

/// The endless track: a prelude, then district after district. A district mixes shared chunks and its own in cycles,
/// with breathers and a few secrets between them, and is left through its lead-out and the next one's lead-in.
/// All choices come from the one randomizer, so a seed reproduces the track.
class InfiniteScheduler final : public IScheduler {
public:
    InfiniteScheduler(std::shared_ptr<IRandomizer> rand, InfiniteSchedulerRules::Rules rules);

    /// Throws SchedulerException when the rules can never yield a chunk.
    SchedulerChunk Next() override;
    [[nodiscard]] std::vector<ThemeStackReferences> Districts() const override;
    void RenderDebug(std::string& text) const override;

private:
    enum class State {
        Init,
        SchedulePrelude,
        ScheduleDistrictInit,
        ScheduleDistrictAny,
        ScheduleDistrictBreather,
        ScheduleDistrictSecret,
        ScheduleAgnosticOrSpecific,
        ScheduleDistrictEnd,
        ScheduleDistrictLeadoutAndChangeDistrict,
        ScheduleDistrictLeadin,
    };

    struct Budget {
        int Limit = 0;
        int Count = 0;

        [[nodiscard]] int Remaining() const { return Limit - Count; }
    };

    /// Runs one state, which emits at most one chunk, and returns the next.
    State Step(State state);
    [[nodiscard]] State ChooseInsideDistrict() const;
    State EmitAgnosticOrSpecific();
    void Emit(const SchedulerChunkDescription& chunk, const ContentTrail& named);
    void EmitFrom(InfiniteSchedulerRules::ChunksetsInDistanceRanges& chunksets);
    void EmitInsideDistrict(InfiniteSchedulerRules::ChunksetsInDistanceRanges& chunksets);
    int PickRandomRulesetIndex();
    [[nodiscard]] int BreatherFrequency() const;
    InfiniteSchedulerRules::DistrictRuleset& Ruleset() { return _rules.Rulesets.at(_districtIndex); }

    std::shared_ptr<IRandomizer> _rand;
    InfiniteSchedulerRules::Rules _rules;
    State _state = State::Init;
    std::optional<SchedulerChunk> _output;

    int _totalChunks = 0;
    float _totalDistance = 0;
    int _currentPreludeIndex = 0;
    int _chunksSinceLastBreather = 0;
    int _chunksSinceLastSecret = 0;
    int _chunksSecretCurrentFrequency = 0;
    int _districtIndex = 0;
    int _districtIndexNext = 0;
    Budget _secretChunks;
    Budget _districtChunks;
    Budget _districtAgnostic;
    Budget _districtSpecific;
};

} // namespace kestrel::run
