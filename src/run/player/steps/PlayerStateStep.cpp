/*
 * Ages the rider's movement states by the fixed step, drops those that have ended, and turns
 * contact with ground, tarps, bubbles and water into commands. The order in `Step` matters: a
 * bubble is looked at after the dive, so its `ForceJump` replaces one left by a landing. Results
 * stay on the player as components such as `ForceJump`, `ForceRoll` and `ForceStomp`, while a
 * death in water goes straight through the movement helper.
 */
#include "run/player/steps/PlayerStateStep.h"

#include "engine/physics/CharacterController.h"
#include "gamedata/DataTags.h"
#include "run/audio/AudioConfig.h"
#include "run/audio/AudioDataAssetExtensions.h"
#include "run/boards/BoardComponents.h"
#include "run/camera/CameraComponents.h"
#include "run/effects/FxConfig.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/player/PlayerComponents.h"
#include "run/triggers/TriggerComponents.h"

namespace kestrel::run {

PlayerStateStep::PlayerStateStep(std::shared_ptr<PlayerMovementConfig> config, std::shared_ptr<AudioConfig> audioConfig,
                                 std::shared_ptr<FxConfig> fxConfig)
    : TunedPlayerStep(std::move(config)), _audioConfig(std::move(audioConfig)), _fxConfig(std::move(fxConfig)) {}

void PlayerStateStep::Step(Entity player) {
    Advance<Rewinding>(player);
    AdvanceStumble(player);
    AdvanceArc(player);
    AdvanceDive(player);
    BounceOnBubble(player);
    AdvanceJump(player);
    Advance<Rolling>(player);
    Advance<Tricking>(player);

    // The sound belongs to the first step of a stomp, recognised by a duration still at 0.
    // `Advance` below adds the step's time, so a check after it would miss that moment.
    if (const auto* stomp = World().Find<Stomping>(player); stomp && stomp->Duration == 0) {
        AudioDataAssetExtensions::TryCreateAudioComponent(_audioConfig->StompGenericAudio);
    }
    Advance<Stomping>(player);

    if (auto* water = World().Find<PlayerWaterComponent>(player); water && !_movement.IsDying(player)) {
        MeetWater(player, *water);
    }
}

template <class State>
void PlayerStateStep::Advance(Entity player) {
    if (auto* state = World().Find<State>(player)) {
        state->Duration += StepSeconds();
        // With a total of 0.05 s and steps of 0.02 s the duration runs 0.02, 0.04, 0.06, and the
        // state goes in the third step.
        if (state->Duration >= state->TotalDuration) {
            World().Del<State>(player);
        }
    }
}

void PlayerStateStep::AdvanceStumble(Entity player) {
    Advance<Stumbling>(player);
    // Getting a board or losing one cuts a stumble short. `Advance` may have removed the component
    // already, so this relies on `Del` accepting an absent one.
    const BoardState board = World().GetOrFallback<BoardRideComponent>(player).LastState;
    if (board == BoardState::Activated || board == BoardState::Lost) {
        World().Del<Stumbling>(player);
    }
}

void PlayerStateStep::AdvanceArc(Entity player) {
    if (_movement.IsCurveCompleted(player)) {
        World().Del<Curving>(player);
    } else {
        World().Get<Curving>(player).Duration += StepSeconds();
    }
}

void PlayerStateStep::AdvanceDive(Entity player) {
    auto* dive = World().Find<Diving>(player);
    if (!dive) {
        return;
    }
    dive->Duration += StepSeconds();
    if (!_movement.IsGrounded(player)) {
        return;
    }
    World().Del<Diving>(player);
    // A tarp takes the place of the stomp: the rider bounces, and gets neither the stomp effects
    // nor `ForceRoll` and `ForceStomp`.
    if (const auto* onTarp = World().Find<PlayerOnTarpBounceComponent>(player)) {
        BounceOnTarp(player, onTarp->Tarp);
    } else {
        Stomp(player);
    }
}

void PlayerStateStep::AdvanceJump(Entity player) {
    if (_movement.IsGrounded(player)) {
        World().Del<Jumping>(player);
    } else if (auto* jump = World().Find<Jumping>(player)) {
        jump->Duration += StepSeconds();
    }
}

void PlayerStateStep::BounceOnTarp(Entity player, PackedEntity tarp) {
    // The tarp may be gone since it was packed; then its animation is skipped and the rider still
    // bounces.
    if (const auto entity = tarp.Unpack(World())) {
        World().GetOrAdd<AnimatedTriggerOnceComponent>(*entity);
    }
    ++_shared->Run.BouncedTimes;
    World().Replace(player, ForceJump{_config->InitialBounceVelocity()});
    AudioDataAssetExtensions::TryCreateAudioComponent(_audioConfig->TarpJumpAudio);
    _shared->Events.Push(CameraShakeEvent{DataTags::Camera::Shake_TarpBounce});
}

void PlayerStateStep::BounceOnBubble(Entity player) {
    if (const auto* bounce = World().Find<PlayerBubbleBounceComponent>(player)) {
        ++_shared->Run.BouncedTimes;
        World().Replace(player, ForceJump{_config->InitialBounceVelocity(bounce->JumpHeight)});
        // With the dive gone, the next ground contact is not taken for the end of a dive and
        // causes no stomp.
        World().Del<Diving>(player);
    }
}

void PlayerStateStep::Stomp(Entity player) {
    const auto& triggers = World().Get<PlayerTriggersComponent>(player);
    const bool onStompable =
        triggers.FirstEntityInPoolByStateMask<StompableComponent>(PlayerTriggersComponent::Inside, World()) != NoEntity;
    Play(player, onStompable ? _fxConfig->StompVfx : _fxConfig->StompMildVfx);

    // The shield turns the landing into a bounce to its own height; without it the rider rolls.
    // `ForceStomp` follows in both cases.
    if (const auto* shield = World().Find<PlayerBouncyShield>(player)) {
        Play(player, _fxConfig->BouncyShieldStompFx);
        World().Replace(player, ForceJump{_config->InitialBounceVelocity(shield->BounceHeight)});
    } else {
        World().Replace(player, ForceRoll{_config->RollForSeconds});
    }
    World().Replace(player, ForceStomp{_config->StompForSeconds});
}

void PlayerStateStep::Play(Entity player, const std::shared_ptr<FxEventObject>& effect) {
    World().GetOrAdd<EventComponent<FxEvent>>(player).Push({effect, true});
}

void PlayerStateStep::MeetWater(Entity player, PlayerWaterComponent& water) {
    const Character& character = World().Get<Character>(player);
    // Reading the flag also clears it, so the lift happens once after a death in water. With the
    // top of the ground bounds at 0.5 and the rider at -1.5, he is moved up by 2.
    if (std::exchange(water.RevivingFromWater, false)) {
        const float toSurface = character.GroundBounds.Max().y - character.Controller->Object().Position().y;
        character.Controller->Move(axis::Up * toSurface);
    }

    const auto& ride = World().GetOrFallback<BoardRideComponent>(player);
    const auto* shield = World().Find<PlayerBouncyShield>(player);
    const bool boardBroke = (ride.LastState == BoardState::Deactivated || ride.LastState == BoardState::Lost) &&
                            ride.LastLostReason == BoardStateChangeReason::Collision;
    // A board lost to a collision, or a shield that has run out and should break, sends the rider
    // to the ground. Returning here skips the water check, so he cannot drown in the same step.
    if (boardBroke || (shield && shield->Duration <= 0 && shield->ShouldBreak)) {
        World().GetOrAdd<PlayerJumpToGroundComponent>(player);
        return;
    }
    if (!IsStandingInWater(player)) {
        water.WaterGroundedTime = 0;
        return;
    }

    // A rider who ran in from solid ground has a moment to jump out; one who fell in has none.
    const bool fellIn = Approximately(water.WaterGroundedTime, character.GroundedDuration);
    // Equal times mean that the rider has stood on nothing but water since he landed; 0 s in water
    // against 2 s grounded means that he ran in. A board or shield holds death off, but the time
    // goes on counting, so the grace may be used up when it ends.
    if (ride.IsRiding() || shield || (!fellIn && water.WaterGroundedTime <= _config->WaterCoyoteThreshold)) {
        water.WaterGroundedTime += StepSeconds();
        return;
    }
    _movement.ForceTransitionToDying(player, {.Facing = CharacterCollision::Facing::Bottom}, true, DeathReason::Water);
    // `Step` skips water while the rider is dying, so the flag waits here until he is alive again
    // and then triggers the lift.
    water = {.RevivingFromWater = true};
}

bool PlayerStateStep::IsStandingInWater(Entity player) const {
    const auto isWater = [](const HitData& hit) {
        return hit.SceneObject && hit.SceneObject->Layer() == GroundLayers::Water;
    };
    return _movement.IsGrounded(player) &&
           std::ranges::any_of(World().Get<PlayerCollisionsComponent>(player).Hits, isWater);
}

} // namespace kestrel::run
