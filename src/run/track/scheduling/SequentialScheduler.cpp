/*
 * Turns a configured list of chunks into rules and then plays them in order, without end.
 * MakeRules checks the input once, so that Next can rely on a sequence with at least one chunk.
 * Next moves an index forward, asks RepeatIndex where to go on after the end, and pairs the chunk
 * with a fresh random number and the theme.
 */
#include "run/track/scheduling/SequentialScheduler.h"

#include <climits>

namespace kestrel::run {

SequentialSchedulerRules::Rules SequentialSchedulerRules::MakeRules(const ThemeStackConfig* district,
                                                                    const SchedulerChunksetSequentialConfig* chunkset,
                                                                    SequentialSchedulerBehaviour behaviour) {
    const Chunkset sequence = MakeChunkset(chunkset);
    // Checked before the district, so when both are null the chunkset is reported. A null chunkset
    // arrives here labelled "Empty" and gives "Chunkset Empty was empty".
    if (sequence.Chunks.empty()) {
        throw SchedulerException("Chunkset " + sequence.Label + " was empty");
    }
    if (!district) {
        throw SchedulerException("Chunkset " + sequence.Label + " has no district");
    }
    return {sequence.Label + "(" + district->AssetName() + ")", district->AsReferences(), sequence, behaviour};
}

SequentialSchedulerRules::Chunkset
SequentialSchedulerRules::MakeChunkset(const SchedulerChunksetSequentialConfig* input) {
    if (!input) {
        return {"Empty", {}};
    }
    Chunkset sequence{input->AssetName(), input->Chunks};
    sequence.Source.Note(*input);
    // Entries without a reference go from the copy, not from the config. A list holding nothing
    // else ends up empty, which MakeRules refuses.
    std::erase_if(sequence.Chunks, [](const SchedulerChunkDescription& chunk) { return !chunk.Reference; });
    return sequence;
}

SequentialScheduler::SequentialScheduler(std::shared_ptr<IRandomizer> randomizer, SequentialSchedulerRules::Rules rules)
    : _rnd(std::move(randomizer)), _rules(std::move(rules)) {}

SchedulerChunk SequentialScheduler::Next() {
    // The wrap is put off until a chunk is asked for, so after the last chunk the index equals the
    // count until the next call.
    if (_chunkIndex >= _rules.Sequence.Count()) {
        _chunkIndex = RepeatIndex();
    }
    const SchedulerChunkDescription& chunk = _rules.Sequence.AtIndex(_chunkIndex++);
    ++_totalChunks;
    _totalDistance += chunk.Length;
    return SchedulerChunk::From(_rules.Theme, chunk, _rnd->Range(0, INT_MAX), _rules.Sequence.Source);
}

int SequentialScheduler::RepeatIndex() const {
    const int last = _rules.Sequence.Count() - 1;
    switch (_rules.Behaviour) {
    case SequentialSchedulerBehaviour::RepeatFromSecondChunk:
        // With four chunks the play order is 0, 1, 2, 3, 1, 2, 3. With a single chunk the minimum
        // gives 0, which keeps the index in range.
        return std::min(last, 1);
    case SequentialSchedulerBehaviour::RepeatLastChunk:
        return last;
    default:
        return 0;
    }
}

void SequentialScheduler::RenderDebug(std::string& text) const {
    text += fmt::format("scheduler: <color=white>sequence</color>\n<indent=2%><size=80%>"
                        "seed:      \t<color=white>{}</color>\n"
                        "label:     \t<color=white>{}</color>\n"
                        "behaviour:\t<color=white>{}</color>\n"
                        "index:    \t<color=white>{}</color> (of <color=white>{}</color>)\n"
                        "chunks:\t<color=white>{}</color>\n"
                        "distance:\t<color=white>{}</color>\n</size></indent>",
                        _rnd->ToString(), _rules.Label, _rules.Behaviour, _chunkIndex, _rules.Sequence.Count(),
                        _totalChunks, _totalDistance);
}

} // namespace kestrel::run
