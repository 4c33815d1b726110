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
    /// Each time that solid things hide the rider from the camera for longer than a glance, as a mishap is given.
    std::vector<std::string> Hidden;
    std::vector<std::string> Chunks;
    std::set<DataTag> Districts;

private:
    void Watch();

    [[nodiscard]] std::string WhereRiderIs() const;

    float _chunkBegin = -1;
    bool _inTrouble = false;
    float _hiddenSeconds = 0;
    Subscription _watch;
};

} // namespace kestrel
