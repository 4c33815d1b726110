/*
 * Describes a scheduler that deals out chunks from a fixed sequence. SequentialSchedulerRules
 * validates the configs and gathers them into plain values, and SequentialScheduler takes those
 * values over and walks through them. Build the rules with MakeRules, since the scheduler does not
 * check for an empty sequence itself.
 */
#pragma once

#include "run/track/scheduling/InfiniteSchedulerRules.h"

namespace kestrel::run {

/// Where a sequence goes on after its last chunk.
enum class SequentialSchedulerBehaviour { RepeatEverything, RepeatFromSecondChunk, RepeatLastChunk };
BOOST_DESCRIBE_ENUM(SequentialSchedulerBehaviour, RepeatEverything, RepeatFromSecondChunk, RepeatLastChunk)

struct SequentialSchedulerRules {
    using Chunkset = InfiniteSchedulerRules::ChunksetSequential;

    struct Rules {
        std::string Label;
        ThemeStackReferences Theme;
        Chunkset Sequence;
        SequentialSchedulerBehaviour Behaviour{};
    };

    /// Throws SchedulerException without a district or without chunks.
    [[nodiscard]] static Rules MakeRules(const ThemeStackConfig* district,
                                         const SchedulerChunksetSequentialConfig* chunkset,
                                         SequentialSchedulerBehaviour behaviour);
    // Gives an empty chunkset for null instead of throwing; the refusal is left to MakeRules.
    [[nodiscard]] static Chunkset MakeChunkset(const SchedulerChunksetSequentialConfig* input);
};

/// Plays a fixed list of chunks in one district.
class SequentialScheduler final : public IScheduler {
public:
    SequentialScheduler(std::shared_ptr<IRandomizer> randomizer, SequentialSchedulerRules::Rules rules);

    SchedulerChunk Next() override;
    void RenderDebug(std::string& text) const override;

private:
    [[nodiscard]] int RepeatIndex() const;

    std::shared_ptr<IRandomizer> _rnd;
    SequentialSchedulerRules::Rules _rules;
    // The position of the chunk that Next will deal, not of the one dealt last. It may equal the
    // count.
    int _chunkIndex = 0;
    int _totalChunks = 0;
    float _totalDistance = 0;
};

} // namespace kestrel::run
