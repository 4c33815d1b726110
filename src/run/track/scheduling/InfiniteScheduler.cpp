/*
 * Produces an endless sequence of track chunks with a state machine. Next steps the machine until
 * a state emits a chunk, and the stored state lets the following call resume from there. After a
 * prelude, the machine fills a district with secrets, breathers and ordinary chunks up to a drawn
 * budget, then draws the next district, with a leadout and a leadin between different ones.
 * Emitted chunks advance the counters and the distance on which later choices depend.
 */
#include "run/track/scheduling/InfiniteScheduler.h"

#include <climits>

namespace kestrel::run {

namespace {

// Bounds the steps that may pass without a chunk, so that rules which yield none end in an
// exception instead of an endless loop.
constexpr int MaxIterations = 102;

template <class T>
std::string White(const T& value) {
    return fmt::format("<color=white>{}</color>", value);
}

} // namespace

InfiniteScheduler::InfiniteScheduler(std::shared_ptr<IRandomizer> rand, InfiniteSchedulerRules::Rules rules)
    : _rand(std::move(rand)), _rules(std::move(rules)) {
    if (!_rand) {
        throw ArgumentException("rand");
    }
}

SchedulerChunk InfiniteScheduler::Next() {
    _output.reset();
    // An ordinary chunk takes two steps from ScheduleDistrictAny, or three when the cycle counts
    // have to start over.
    for (int iteration = 0; iteration < MaxIterations && !_output; ++iteration) {
        _state = Step(_state);
    }
    if (!_output) {
        throw SchedulerException("Max iterations reached and no chunk was found");
    }
    // Emit leaves the seed at 0; it is drawn here, once for each chunk returned.
    _output->Seed = _rand->Range(0, INT_MAX);
    return *_output;
}

InfiniteScheduler::State InfiniteScheduler::Step(State state) {
    using enum State;
    switch (state) {
    case Init:
        _chunksSecretCurrentFrequency = _rules.ChunksPerSecret.PickRandom(*_rand);
        _secretChunks = {_rules.ChunksSecretLimit};
        // Picked before the prelude because prelude chunks, too, are emitted with the theme of the
        // current ruleset.
        _districtIndex = PickRandomRulesetIndex();
        return SchedulePrelude;
    case SchedulePrelude:
        // The index only grows, so the prelude plays once. Its chunks add to the total distance
        // but not to the district, breather or secret counts.
        if (_currentPreludeIndex >= _rules.ChunksPrelude.Count()) {
            return ScheduleDistrictInit;
        }
        Emit(_rules.ChunksPrelude.AtIndex(_currentPreludeIndex++), _rules.ChunksPrelude.Source);
        return SchedulePrelude;
    case ScheduleDistrictInit:
        // The district's budgets start afresh, but the counts since the last breather and secret
        // carry over from the district before.
        _districtChunks = {_rules.ChunksPerDistrict.PickRandom(*_rand)};
        _districtAgnostic = {Ruleset().AgnosticCycleCount};
        _districtSpecific = {Ruleset().SpecificCycleCount};
        return ScheduleDistrictAny;
    case ScheduleDistrictAny:
        return ChooseInsideDistrict();
    case ScheduleDistrictBreather:
        EmitInsideDistrict(Ruleset().Breather);
        // Has to follow the emission, which raises this counter as it does for any chunk inside a
        // district.
        _chunksSinceLastBreather = 0;
        return ScheduleDistrictAny;
    case ScheduleDistrictSecret:
        EmitInsideDistrict(Ruleset().Secret);
        ++_secretChunks.Count;
        _chunksSinceLastSecret = 0;
        _chunksSecretCurrentFrequency = _rules.ChunksPerSecret.PickRandom(*_rand);
        return ScheduleDistrictAny;
    case ScheduleAgnosticOrSpecific:
        return EmitAgnosticOrSpecific();
    case ScheduleDistrictEnd:
        _districtIndexNext = PickRandomRulesetIndex();
        // Drawing the same district again renews its budgets without a leadout or leadin.
        return _districtIndexNext == _districtIndex ? ScheduleDistrictInit : ScheduleDistrictLeadoutAndChangeDistrict;
    case ScheduleDistrictLeadoutAndChangeDistrict:
        // The leadout belongs to the old district, so the index changes only after it. The leadin
        // needs a state of its own because _output holds a single chunk.
        EmitFrom(Ruleset().Leadout);
        _districtIndex = _districtIndexNext;
        return ScheduleDistrictLeadin;
    case ScheduleDistrictLeadin:
        EmitFrom(Ruleset().Leadin);
        return ScheduleDistrictInit;
    }
    return state;
}

InfiniteScheduler::State InfiniteScheduler::ChooseInsideDistrict() const {
    // The chunk about to be emitted counts as well: with frequency 5, one is due once 4 others
    // have passed, which makes it the fifth. Frequency 0 switches the kind off.
    const auto due = [](int chunksSince, int frequency) { return frequency != 0 && chunksSince + 1 >= frequency; };
    if (_districtChunks.Remaining() < 1) {
        return State::ScheduleDistrictEnd;
    }
    // A secret goes before a breather when both are due; the breather's count keeps growing
    // meanwhile.
    if (_secretChunks.Remaining() > 0 && due(_chunksSinceLastSecret, _chunksSecretCurrentFrequency)) {
        return State::ScheduleDistrictSecret;
    }
    return due(_chunksSinceLastBreather, BreatherFrequency()) ? State::ScheduleDistrictBreather
                                                              : State::ScheduleAgnosticOrSpecific;
}

InfiniteScheduler::State InfiniteScheduler::EmitAgnosticOrSpecific() {
    // With limits 3 and 2, ordinary chunks run as three agnostic, two specific, then over again;
    // breathers and secrets in between use up neither. If both limits are 0, this state returns to
    // itself until Next gives up.
    if (_districtAgnostic.Remaining() >= 1) {
        EmitInsideDistrict(Ruleset().Agnostic);
        ++_districtAgnostic.Count;
    } else if (_districtSpecific.Remaining() >= 1) {
        EmitInsideDistrict(Ruleset().Specific);
        ++_districtSpecific.Count;
    } else {
        _districtAgnostic.Count = 0;
        _districtSpecific.Count = 0;
        return State::ScheduleAgnosticOrSpecific;
    }
    return State::ScheduleDistrictAny;
}

void InfiniteScheduler::Emit(const SchedulerChunkDescription& chunk, const ContentTrail& named) {
    _output = SchedulerChunk::From(Ruleset().Theme, chunk, 0, named);
    ++_totalChunks;
    _totalDistance += chunk.Length;
}

void InfiniteScheduler::EmitFrom(InfiniteSchedulerRules::ChunksetsInDistanceRanges& chunksets) {
    // The distance does not yet include the chunk being drawn, so the range is the one in which
    // that chunk starts.
    InfiniteSchedulerRules::ChunksetWeighted& chunkset = chunksets.ForDistance(_totalDistance).Chunks;
    Emit(chunkset.Random(*_rand), chunkset.Source);
}

void InfiniteScheduler::EmitInsideDistrict(InfiniteSchedulerRules::ChunksetsInDistanceRanges& chunksets) {
    EmitFrom(chunksets);
    ++_chunksSinceLastBreather;
    ++_chunksSinceLastSecret;
    ++_districtChunks.Count;
}

int InfiniteScheduler::PickRandomRulesetIndex() {
    const int index = _rules.RulesetsCycler.RandomElement(*_rand);
    _rules.RulesetsCycler.MarkUsed(index);
    return index;
}

int InfiniteScheduler::BreatherFrequency() const {
    // A result of 0 means no breathers at this distance.
    return _rules.ChunksPerBreather.PickFrequencyForDistance(_totalDistance, 0);
}

std::vector<ThemeStackReferences> InfiniteScheduler::Districts() const {
    std::vector<ThemeStackReferences> districts;
    // One entry for each ruleset, so a theme shared by two of them appears twice.
    for (const InfiniteSchedulerRules::DistrictRuleset& ruleset : _rules.Rulesets) {
        districts.push_back(ruleset.Theme);
    }
    return districts;
}

void InfiniteScheduler::RenderDebug(std::string& text) const {
    const auto used = [](const Budget& budget) {
        return fmt::format("{} of {} (remaining {})", White(budget.Count), White(budget.Limit),
                           White(budget.Remaining()));
    };
    const auto next = [](int chunksSince, int frequency) {
        // Agrees with the rule in ChooseInsideDistrict: 4 chunks since the last one at frequency 5
        // reads as next in 1.
        return fmt::format("next in {} (every {})\n", White(frequency - chunksSince), White(frequency));
    };
    text += "scheduler: <color=white>infinite</color>\n<indent=2%><size=80%>";
    text += fmt::format("seed:  \t{}\nchunks:\t{}\ndistance:\t{}\nrulesets:\n", White(_rand->ToString()),
                        White(_totalChunks), White(_totalDistance));
    for (int index = 0; const auto& ruleset : _rules.Rulesets) {
        const bool current = index++ == _districtIndex;
        text += "<indent=10%>" + (current ? "<u>" + White(ruleset.Label) + "</u>" : ruleset.Label) + "</indent>\n";
    }
    text += fmt::format("district:\n<indent=4%>chunks:\t{}\nagnostic:\t{}\nspecific:\t{}\n", used(_districtChunks),
                        used(_districtAgnostic), used(_districtSpecific));
    text += "breather:\t" + next(_chunksSinceLastBreather, BreatherFrequency());
    // The secret budget is set up only in Init, so once spent it stays spent and there is no
    // countdown to show.
    if (_secretChunks.Remaining() < 1) {
        text += "secret:\tall " + White(_secretChunks.Limit) + " secrets has been scheduled";
    } else {
        text += "secret:\t" + used(_secretChunks) + " / " + next(_chunksSinceLastSecret, _chunksSecretCurrentFrequency);
    }
    text += "</indent></size></indent>";
}

} // namespace kestrel::run
