/*
 * Compares each player's Position with the one remembered from the previous frame, and passes the
 * difference on as distance and as an event.
 */
#include "run/player/PlayerMovementPositionChangedSystem.h"

#include "run/flow/RunEvents.h"

namespace kestrel::run {

void PlayerMovementPositionChangedSystem::Init(EcsSystems&) {
    _previous.Clear();
    _distance = _shared->Run.DistanceRan;
}

void PlayerMovementPositionChangedSystem::Run(EcsSystems&) {
    for (const Entity player : _players) {
        const PackedEntity key = World().Pack(player);
        const Vec3 position = _players.Get<Position>(player);
        // Without an earlier position the first frame counts as standing still, not as a leap from
        // the origin.
        const Vec3 moved = _previous.Has(key) ? position - _previous.Get(key) : Vec3(0);
        _previous.Set(key, position);

        _distance += moved.z;
        _shared->Run.DistanceRan = RoundToInt(_distance);
        if (glm::dot(moved, moved) > std::numeric_limits<float>::denorm_min()) {
            _shared->Events.Push(PositionChangedEvent{moved});
        }
    }
}

} // namespace kestrel::run
