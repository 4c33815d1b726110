/*
 * Takes a finger's movement to a wish for a move in two stages. Touch samples become GestureEvents
 * in the shared queue; PlayerInputSystem then keeps one gesture per player in PlayerInputComponent
 * and tries it against the rules of MovementHelper. A swipe that passes leaves a component such as
 * TryJump on the player and is cleared, while one that fails is tried again next frame until its
 * time runs out. The rider's position is not touched here.
 */
#include "run/player/PlayerInputSystems.h"

#include "engine/base/Runtime.h"
#include "engine/input/Input.h"

namespace kestrel::run {

void GestureInputSystem::Run(EcsSystems& systems) {
    // A quick flick can begin and end within one frame, so every sample counts.
    for (const Touch& touch : PerGame<Input>().FirstFingerSamples()) {
        if (const auto made = _touch.OnTouch(touch)) {
            systems.Shared<SharedData>().Events.Push(
                GestureEvent{made->Gesture, made->WasOverUI, made->Began, made->Ended});
        }
    }
}

void PlayerInputSystem::Init(EcsSystems&) {
    for (const Entity player : World().Filter<Player>()) {
        World().GetOrAdd<PlayerInputComponent>(player);
    }
}

void PlayerInputSystem::Run(EcsSystems&) {
    if (_shared->Time.Paused) {
        return;
    }
    for (const Entity player : _players) {
        auto& input = _players.Get<PlayerInputComponent>(player);
        // Ageing comes before the new events, so a gesture made in this frame starts with its full
        // grace period.
        input.Gesture = input.Gesture - _shared->Time.Delta;
        for (const GestureEvent event : _shared->Events.All<GestureEvent>()) {
            if (const auto grace = GracePeriod(event.Gesture)) {
                // The latest gesture wins, even over one still waiting: Up and then Left within a
                // frame leaves only Left. A grace period of 0 still gets this frame's try.
                input.Gesture = {event.Gesture, *grace, event.WasOverUI};
            }
        }
        // A blocked gesture is kept and goes on ageing. Made at 10.00 with 0.1 s of grace and
        // blocked until 10.05, it can still act from 10.05 on.
        if (input.IsBlocked(input.Gesture.Kind, _shared->Time.Total)) {
            continue;
        }
        // During a rewind the gesture is thrown away untried instead of waiting for the end.
        if (_movement.IsRewinding(player) || Apply(player, input.Gesture)) {
            input.Gesture = {};
        }
    }
}

void PlayerInputSystem::Destroy(EcsSystems&) {
    for (const Entity player : _players) {
        World().Del<PlayerInputComponent>(player);
    }
}

// A gesture without a value here, such as DoubleTap, neither acts nor displaces the one that is
// waiting.
std::optional<float> PlayerInputSystem::GracePeriod(Gesture gesture) const {
    switch (gesture) {
    case Gesture::Up:
        return _configInput->GracePeriodUp;
    case Gesture::Down:
        return _configInput->GracePeriodDown;
    case Gesture::Left:
        return _configInput->GracePeriodLeft;
    case Gesture::Right:
        return _configInput->GracePeriodRight;
    case Gesture::SingleTap:
        return _configInput->GracePeriodTap;
    default:
        return std::nullopt;
    }
}

bool PlayerInputSystem::Apply(Entity player, const GracefulGesture& gesture) {
    switch (gesture.Kind) {
    case Gesture::Left:
        return ApplySideways(player, Lanes::Direction::Left);
    case Gesture::Right:
        return ApplySideways(player, Lanes::Direction::Right);
    case Gesture::Up:
        return ApplyUp(player);
    case Gesture::Down:
        return ApplyDown(player);
    case Gesture::SingleTap:
        // A tap is never used up: it repeats until its grace period is over.
        if (!gesture.WasOverUI) {
            ApplyTap(player);
        }
        return false;
    default:
        return false;
    }
}

bool PlayerInputSystem::ApplySideways(Entity player, Lanes::Direction direction) {
    if (!_movement.CanChangeLane(player, direction)) {
        return false;
    }
    World().Replace(player, TryLane{direction});
    return true;
}

bool PlayerInputSystem::ApplyUp(Entity player) {
    if (!_movement.CanJump(player, _configMovement->CoyoteTimeDuration)) {
        return false;
    }
    World().Replace(player, TryJump{_configMovement->InitialJumpVelocity()});
    return true;
}

bool PlayerInputSystem::ApplyDown(Entity player) {
    if (_movement.CanRoll(player)) {
        World().Replace(player, TryRoll{_configMovement->RollForSeconds});
        return true;
    }
    // Reached only when a roll is refused, so Down means a roll wherever both would be allowed.
    if (_movement.CanDive(player)) {
        World().Replace(player, TryDive{_configMovement->InitialDiveVelocity()});
        return true;
    }
    return false;
}

void PlayerInputSystem::ApplyTap(Entity player) {
    // Board and trick are independent, so one tap can ask for both. As the tap repeats, this event
    // can be pushed in several frames: about six at 60 frames a second with 0.1 s of grace.
    if (!_movement.IsDying(player)) {
        _shared->Events.Push(TryActivateBoardEvent{player});
    }
    if (_movement.CanTrick(player)) {
        World().Replace(player, TryTrick{_configMovement->TrickForSeconds});
    }
}

} // namespace kestrel::run
