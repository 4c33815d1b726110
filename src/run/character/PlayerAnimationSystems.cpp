/*
 * Animates players in two steps that share one PlayerAnimationValuesComponent per player. The
 * first system copies the movement components into it and compares them with what the last run
 * left there, so that a flag ending in Triggered is true only in the run in which something
 * begins. The second turns the values into animator parameters and effect events. The sampling has
 * to run first, and once for each run of the animation: a second sampling in between would clear
 * the flags before they are seen.
 */
#include "run/character/PlayerAnimationSystems.h"

#include "run/flow/SharedData.h"

namespace kestrel::run {
namespace {

namespace param {
constexpr AnimatorId NormalizedSpeed = "NormalizedSpeed";
constexpr AnimatorId RollTimeLeft = "RollTimeLeft";
constexpr AnimatorId Rolling = "Rolling";
constexpr AnimatorId Jump = "Jump";
constexpr AnimatorId JumpCatapult = "JumpCatapult";
constexpr AnimatorId VelocityX = "VelocityX";
constexpr AnimatorId VelocityY = "VelocityY";
constexpr AnimatorId Grounded = "Grounded";
constexpr AnimatorId ForgivingGrounded = "ForgivingGrounded";
constexpr AnimatorId Stomp = "Stomp";
constexpr AnimatorId LaneChangeLeft = "LaneChangeLeft";
constexpr AnimatorId LaneChangeRight = "LaneChangeRight";
constexpr AnimatorId Stumble = "Stumble";
constexpr AnimatorId StumbleSide = "StumbleSide";
constexpr AnimatorId StumbleDepth = "StumbleDepth";
constexpr AnimatorId StumbleHeight = "StumbleHeight";
constexpr AnimatorId Flinch = "Flinch";
constexpr AnimatorId FlinchSide = "FlinchSide";
constexpr AnimatorId EndRun = "EndRun";
constexpr AnimatorId HoldItem = "HoldItem";
constexpr AnimatorId CharacterY = "CharacterY";
constexpr AnimatorId TappedOnBoard = "TappedOnBoard";
constexpr AnimatorId BoardRanOut = "BoardRanOut";
constexpr AnimatorId Run = "Run";
constexpr AnimatorId RunSpeed = "RunSpeed";
constexpr AnimatorId BouncyRun = "BouncyRun";
constexpr AnimatorId Water = "Water";
constexpr AnimatorId BubbleBounce = "BubbleBounce";
constexpr AnimatorId ActivateBoard = "ActivateBoard";
constexpr AnimatorId DeactivateBoard = "DeactivateBoard";
} // namespace param

/// Seconds in the air that do not yet look like a fall.
constexpr float ForgivenAirTime = 0.05f;

/// Stores the state, and tells whether it began just now.
bool Began(bool& state, bool now) {
    // The exchange comes first in the condition so that the state is stored in either case. From
    // false to true gives true; from true to true, or back to false, gives false.
    return !std::exchange(state, now) && now;
}

// Empty for a change that has no animation of its own; the caller then keeps the state it had. A
// deactivation is told apart by its reason.
std::optional<BoardAnimationState> BoardStateOf(const BoardStateChangeEvent& event) {
    if (event.State == BoardState::Charged) {
        return BoardAnimationState::Charged;
    }
    if (event.State == BoardState::Riding) {
        return BoardAnimationState::Activated;
    }
    if (event.State != BoardState::Deactivated) {
        return std::nullopt;
    }
    switch (event.Reason) {
    case BoardStateChangeReason::Death:
        return BoardAnimationState::Deactivated;
    case BoardStateChangeReason::EnergyEmpty:
        return BoardAnimationState::Expired;
    case BoardStateChangeReason::Collision:
        return BoardAnimationState::Destroyed;
    default:
        return std::nullopt;
    }
}

void TriggerIf(bool condition, Animator& animator, AnimatorId trigger) {
    if (condition) {
        animator.SetTrigger(trigger);
    }
}

} // namespace

void PlayerMovementAnimationValuesSystem::Run(EcsSystems& systems) {
    for (const Entity player : _players) {
        auto& values = World().Get<PlayerAnimationValuesComponent>(player);
        SampleMovement(player, values);
        SampleMishaps(player, values);

        // Starting from Idle makes Activated, Destroyed and Expired last for a single run, which
        // lets AnimateBoard treat them as triggers. With several events in one run, the last that
        // maps to a state wins.
        values.BoardState = BoardAnimationState::Idle;
        for (const BoardStateChangeEvent event : systems.Shared<SharedData>().Events.All<BoardStateChangeEvent>()) {
            values.BoardState = BoardStateOf(event).value_or(values.BoardState);
        }
        // Checked after the events and so overrides them: an Activated from above survives only if
        // the ride does not yet have Riding as its LastState.
        if (const auto& ride = World().GetOrFallback<BoardRideComponent>(player);
            ride.IsRiding() && ride.LastState == BoardState::Riding) {
            values.BoardState = BoardAnimationState::Riding;
        }
    }
}

void PlayerMovementAnimationValuesSystem::SampleMovement(Entity player, PlayerAnimationValuesComponent& values) {
    EcsWorld& world = World();
    const Character& character = world.Get<Character>(player);
    values.Position = world.Get<Position>(player);
    values.Velocity = world.Get<Velocity>(player);
    values.ForwardVelocityNormalized = world.Get<Speed>(player).Normalized;
    values.GroundedTriggered = Began(values.Grounded, character.IsGrounded);
    values.GroundedDuration = character.GroundedDuration;
    values.AirborneDuration = character.AirborneDuration;
    values.GroundLayer = character.GroundLayer;

    values.JumpingTriggered = Began(values.Jumping, world.Has<Jumping>(player));
    values.DivingTriggered = Began(values.Diving, world.Has<Diving>(player));
    values.CurvingTriggered = Began(values.Curving, world.Has<Curving>(player));
    values.TarpingTriggered = Began(values.Tarping, world.Has<PlayerOnTarpInteractionComponent>(player));
    values.BouncingTriggered = Began(values.BubbleBouncing, world.Has<PlayerBubbleBounceComponent>(player));

    const Rolling* roll = world.Find<Rolling>(player);
    values.RollingTriggered = Began(values.Rolling, roll != nullptr);
    // A roll of 1.2 seconds that has lasted 0.9 gives 0.3; one that has overrun its time gives 0
    // and not a negative rest.
    values.RollTimeLeft = roll ? std::clamp(roll->TotalDuration - roll->Duration, 0.0f, roll->TotalDuration) : 0;

    const Lanes::Direction direction = world.GetOrFallback<PlayerLaneComponent>(player).Direction;
    // Compared with the direction of the last run, so going from Left straight to Right triggers
    // Right, holding Left triggers nothing, and so does the return to None.
    values.LaneChangeTriggered = direction != values.LaneChange ? direction : Lanes::Direction::None;
    values.LaneChange = direction;

    const Tricking* trick = world.Find<Tricking>(player);
    values.Tricking = trick != nullptr;
    // Compares with the combo of the last run, so a step from 1 to 2 triggers again although the
    // trick never stopped. Between tricks the stored combo is 0.
    values.TrickTriggered = trick && trick->Combo != values.TrickCombo;
    values.TrickCombo = trick ? trick->Combo : 0;
}

void PlayerMovementAnimationValuesSystem::SampleMishaps(Entity player, PlayerAnimationValuesComponent& values) {
    EcsWorld& world = World();
    const Stumbling* stumble = world.Find<Stumbling>(player);
    // Has to be read before the next line, which overwrites the stored state.
    values.StumblingEndTriggered = values.Stumbling && !stumble;
    values.StumblingBeginTriggered = Began(values.Stumbling, stumble != nullptr);
    // Without a stumble the details of the last one stay in place; they have meaning only together
    // with the stumble flags.
    if (stumble) {
        values.StumblingIsFlinch = stumble->IsFlinch;
        values.StumblingSide = stumble->Side;
        values.StumblingDepth = stumble->Depth;
        values.StumblingHeight = stumble->Height;
    }

    values.RevivingTriggered = Began(values.Reviving, world.Has<Reviving>(player));
    // A revive hides the death even if its component is still there. Dying thus falls back to
    // false, and a death after the revive triggers anew.
    const Dying* death = values.Reviving ? nullptr : world.Find<Dying>(player);
    // Also read before the stored state changes: false in the first run of a death, true in each
    // later one.
    values.DyingRecovering = death && values.Dying;
    // Began stands on the left so that it stores the state for a terminated run too. It is true
    // only if there is a death, which makes the access on the right valid.
    values.DyingTriggered = Began(values.Dying, death != nullptr) && death->DeathReason != DeathReason::Terminated;
    values.DyingDead = death && death->Died;
    if (death) {
        values.DyingFacing = death->Hit.Facing;
        values.DyingReason = death->DeathReason;
    }

    values.RewindingTriggered = Began(values.Rewinding, world.Has<Rewinding>(player));
    values.RewindingPossible = world.Has<RewindEnabled>(player);
}

void PlayerAnimationSystem::Run(EcsSystems&) {
    for (const Entity player : _players) {
        const Values& values = World().Get<Values>(player);
        // From the second run of a death on, nothing at all is written, so the pose and parameters
        // of the death stay. The first run must get through, as it plays the death.
        if (values.DyingRecovering) {
            continue;
        }
        Animator& animator = *World().Get<PlayerReferencesComponent>(player).Animator;
        auto& effects = World().Get<EventComponent<FxEvent>>(player);
        if (values.Reviving) {
            animator.SetBool(param::EndRun, false);
            effects.Push({_fxConfig->GuardAndDogCaughtFx, false});
        }
        // The order matters. A death resets all parameters, so it has to follow the movement,
        // whose values and triggers it wipes out. Stumble, bounce and board come after it, and
        // what they set in the same run survives the reset.
        AnimateMovement(values, animator);
        if (values.DyingTriggered) {
            AnimateDeath(values, animator, effects);
        }
        AnimateStumble(values, animator, effects);
        if (values.BouncingTriggered) {
            effects.Push({_fxConfig->BubbleBounceFx, true});
            animator.SetTrigger(param::BubbleBounce);
        }
        AnimateBoard(values, animator);
    }
}

void PlayerAnimationSystem::AnimateMovement(const Values& values, Animator& animator) const {
    const PlayerAnimationConfig& pace = *_playerAnimationConfig;
    // With a range of 1 to 2, a rider halfway between start speed and top speed gets 1.5.
    animator.SetFloat(param::NormalizedSpeed,
                      Lerp(pace.NormalizedVelocityMin, pace.NormalizedVelocityMax, values.ForwardVelocityNormalized));
    animator.SetFloat(param::VelocityX, values.Velocity.x);
    animator.SetFloat(param::VelocityY, values.Velocity.y);
    animator.SetFloat(param::CharacterY, values.Position.y);
    animator.SetFloat(param::RollTimeLeft, values.RollTimeLeft);
    animator.SetBool(param::Grounded, values.Grounded);
    // After 0.03 seconds in the air this is still true while Grounded is already false, so small
    // gaps in the ground need not start a fall; after 0.06 seconds it is false.
    animator.SetBool(param::ForgivingGrounded, values.AirborneDuration <= ForgivenAirTime);
    // A dive counts as a roll here; only the Stomp trigger below tells the two apart.
    animator.SetBool(param::Rolling, values.Rolling || values.Diving);
    animator.SetBool(param::HoldItem, values.HoldingItem);
    animator.SetBool(param::BouncyRun, values.Tarping);
    animator.SetBool(param::Water, values.GroundLayer == GroundLayers::Water);

    TriggerIf(values.JumpingTriggered, animator, param::Jump);
    TriggerIf(values.DivingTriggered, animator, param::Stomp);
    TriggerIf(values.CurvingTriggered, animator, param::JumpCatapult);
    // A lane change that sets in together with a stumble is dropped, not put off: its flag is gone
    // in the next run. Otherwise both triggers would compete for the animator.
    if (!values.StumblingBeginTriggered) {
        TriggerIf(values.LaneChangeTriggered == Lanes::Direction::Left, animator, param::LaneChangeLeft);
        TriggerIf(values.LaneChangeTriggered == Lanes::Direction::Right, animator, param::LaneChangeRight);
    }

    // Written in each run, so it returns to 1 by itself when the rewinding ends.
    animator.SetFloat(param::RunSpeed, values.Rewinding ? -1 : 1);
    if (values.RewindingTriggered) {
        animator.SetTrigger(param::Run);
        // Undoes what AnimateDeath set.
        animator.SetBool(param::EndRun, false);
    }
}

void PlayerAnimationSystem::AnimateDeath(const Values& values, Animator& animator,
                                         EventComponent<FxEvent>& effects) const {
    using Facing = CharacterCollision::Facing;
    // Has to come first, or it would clear EndRun and the side set below.
    ResetAnimator(animator);
    animator.SetBool(param::EndRun, true);
    // For hits from other directions StumbleSide keeps the 0 from the reset.
    if (values.DyingFacing == Facing::Left || values.DyingFacing == Facing::Right) {
        animator.SetInteger(param::StumbleSide, values.DyingFacing == Facing::Left ? -1 : 1);
    }
    // The stumble effect is ended here because Run skips this player from the next run on, and
    // AnimateStumble would miss the end of the stumble.
    effects.Push({_fxConfig->StumbleVfx, false});
    effects.Push({values.DyingReason == DeathReason::Water ? _fxConfig->WaterDeathFx : _fxConfig->DeathFx, true});
    // While a rewind is possible the run may still go on, so the guard does not catch the rider
    // yet.
    if (!values.RewindingPossible) {
        effects.Push({_fxConfig->GuardAndDogCaughtFx, true});
        effects.Push({_fxConfig->GuardAndDogEnterFx, false});
    }
}

void PlayerAnimationSystem::AnimateStumble(const Values& values, Animator& animator,
                                           EventComponent<FxEvent>& effects) const {
    if (values.StumblingBeginTriggered) {
        animator.SetTrigger(param::Stumble);
        // A flinch sets both triggers but passes on only its side; depth and height keep the
        // values of the last full stumble.
        if (values.StumblingIsFlinch) {
            animator.SetTrigger(param::Flinch);
            animator.SetInteger(param::FlinchSide, static_cast<int>(values.StumblingSide));
        } else {
            animator.SetInteger(param::StumbleSide, static_cast<int>(values.StumblingSide));
            animator.SetInteger(param::StumbleDepth, static_cast<int>(values.StumblingDepth));
            animator.SetInteger(param::StumbleHeight, static_cast<int>(values.StumblingHeight));
        }
        effects.Push({_fxConfig->StumbleVfx, true});
        if (!values.RewindingPossible) {
            effects.Push({_fxConfig->GuardAndDogEnterFx, true});
        }
    }
    // Sent for both effects even if the guard's was held back at the start, since
    // RewindingPossible may have changed in between.
    if (values.StumblingEndTriggered) {
        effects.Push({_fxConfig->StumbleVfx, false});
        effects.Push({_fxConfig->GuardAndDogEnterFx, false});
    }
}

void PlayerAnimationSystem::AnimateBoard(const Values& values, Animator& animator) {
    // Looked up once and then used for the animator of each player, so their controllers must have
    // this layer at the same index.
    if (_boardLayerIndex < 0) {
        _boardLayerIndex = animator.GetLayerIndex("HB Layer");
    }
    // BoardRanOut is raised here and lowered only for a destroyed board. When DeactivateBoard
    // fires it therefore tells an expired board (true) from a destroyed one (false). The
    // Deactivated state of a death matches none of these branches and leaves the layer weight
    // alone.
    if (values.BoardState == BoardAnimationState::Activated) {
        animator.SetTrigger(param::ActivateBoard);
        animator.SetLayerWeight(_boardLayerIndex, 1);
        // Drops a tap left over from earlier. The trigger for a trick is set at the end, so one
        // that begins in this same run is not lost.
        animator.ResetTrigger(param::TappedOnBoard);
        animator.SetBool(param::BoardRanOut, true);
    }
    if (values.BoardState == BoardAnimationState::Destroyed) {
        animator.SetBool(param::BoardRanOut, false);
    }
    if (values.BoardState == BoardAnimationState::Destroyed || values.BoardState == BoardAnimationState::Expired) {
        animator.SetTrigger(param::DeactivateBoard);
        animator.SetLayerWeight(_boardLayerIndex, 0);
    }
    TriggerIf(values.TrickTriggered, animator, param::TappedOnBoard);
}

void PlayerAnimationSystem::ResetAnimator(Animator& animator) {
    for (const AnimatorParameter& parameter : animator.Parameters()) {
        // One call serves parameters of each type. Layer weights are not parameters and stay as
        // they are.
        animator.SetFloat(parameter.Id, 0);
    }
}

// Run ends this effect only on a revive, so a player who is still caught at the end needs it ended
// here.
void PlayerAnimationSystem::Destroy(EcsSystems&) {
    for (const Entity player : _players) {
        World().Get<EventComponent<FxEvent>>(player).Push({_fxConfig->GuardAndDogCaughtFx, false});
    }
}

} // namespace kestrel::run
