#pragma once

#include "play/support/Play.h"

namespace kestrel {

/// A game whose runs are watched: which chunks the rider enters, and where things go wrong.
class TrackRun : public Play {
public:
    /// `tune` may change the loaded content before the game starts.
    TrackRun(const SaveFolder& saves, int seed, const std::function<void()>& tune = {});

    /// Until `done`, the rider's death or the end of the time; true for the first.
    bool RunFor(float seconds, const std::function<bool()>& done = {});
    [[nodiscard]] bool IsDead() const;

    /// Each crash, absorbed or not, and each stumble, as "Chunk at x y z" in the chunk's space.
    std::vector<std::string> Mishaps;
    std::vector<std::string> Chunks;
    std::set<DataTag> Districts;

private:
    void Watch();

    float _chunkBegin = -1;
    bool _inTrouble = false;
    Subscription _watch;
};

} // namespace kestrel
