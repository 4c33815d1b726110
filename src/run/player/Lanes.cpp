/*
 * Builds lane changes as whole values that replace the old component, so no field of an earlier
 * change leaks into the next. Update then measures the remaining way from the rider's x, and Reset
 * ends the change.
 */
#include "run/player/Lanes.h"

namespace kestrel::run {

PlayerLaneComponent PlayerLaneComponent::MoveDirectionFrom(const PlayerLaneComponent& from,
                                                           Lanes::Direction direction) {
    return {.IsMoving = true,
            .Current = from.Current,
            .Target = from.Current + static_cast<int>(direction),
            .Direction = direction};
}

PlayerLaneComponent PlayerLaneComponent::MoveOpposite(const PlayerLaneComponent& from) {
    if (!from.IsMoving || from.Direction == Lanes::Direction::None) {
        return Unmoving(from.Current);
    }
    const Lanes::Direction back = Lanes::Opposite(from.Direction);
    // Only the target steps back: a change from 0 to 1 becomes one with Current 0 and Target 0.
    return {
        .IsMoving = true, .Current = from.Current, .Target = from.Target + static_cast<int>(back), .Direction = back};
}

PlayerLaneComponent PlayerLaneComponent::ForcedMoveTo(const PlayerLaneComponent& from, int targetLane) {
    // Direction stays None until the first Update derives it from the rider's x.
    return {.IsMoving = true, .IsForced = true, .Current = from.Current, .Target = targetLane};
}

void PlayerLaneComponent::Reset(int lane) {
    IsMoving = false;
    IsForced = false;
    Direction = Lanes::Direction::None;
    Current = lane;
}

void PlayerLaneComponent::Update(float x) {
    if (!IsMoving) {
        return;
    }
    const float delta = Lanes::Center(Target) - x;
    Direction = Lanes::DirectionOf(delta);
    Distance = std::abs(delta);
    // 1.5 from the centre gives 0.5; the min keeps a change across two lanes from going below 0.
    Progress = 1 - std::min(Distance, Lanes::Width) / Lanes::Width;
}

} // namespace kestrel::run
