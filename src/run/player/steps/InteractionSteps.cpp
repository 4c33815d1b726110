/*
 * Tracks the triggers around the rider and lets the interaction steps react to them.
 * PlayerTriggersStep goes first: it records whether each trigger was entered, stayed in or left,
 * and marks entered entities with TriggeredComponent. The stomp, tarp, bubble and vent steps look
 * for a fitting entity in the rider's own list, while the rewind step filters the world by that
 * mark. Results leave as components, events or calls to the movement helper.
 */
#include "run/player/steps/InteractionSteps.h"

#include "engine/base/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "run/pickups/PickupEvents.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/track/objects/LevelObjectComponents.h"
#include "run/triggers/TriggerComponents.h"

namespace kestrel::run {

namespace {

template <class Kind>
Entity FirstTouched(EcsWorld& world, Entity player, TriggerState states = PlayerTriggersComponent::Inside) {
    return world.Get<PlayerTriggersComponent>(player).FirstEntityInPoolByStateMask<Kind>(states, world);
}

// Mark stays on the rider as long as FirstTouched finds a Kind. The handle is written anew each
// step, so Tarp follows him from one tarp to the next.
template <class Kind, class Mark>
void MarkWhileOnTarp(EcsWorld& world, Entity player) {
    if (const Entity tarp = FirstTouched<Kind>(world, player); tarp != NoEntity) {
        world.GetOrAdd<Mark>(player).Tarp = world.Pack(tarp);
    } else {
        world.Del<Mark>(player);
    }
}

} // namespace

void PlayerTriggersStep::Step(Entity player) {
    auto& triggers = World().Get<PlayerTriggersComponent>(player);
    // Order matters: old exits go first, then the rest are presumed left until the overlap query
    // finds them again. A trigger with one collider, touched in two steps, reads Entered, Stayed,
    // Exited, and is gone in the fourth.
    triggers.Entities.RemoveAll(TriggerState::Exited);
    triggers.Entities.SetAll(TriggerState::Exited);
    FindOverlaps(*World().Get<Character>(player).Controller, triggers);
    MarkEntities(triggers);
}

void PlayerTriggersStep::FindOverlaps(const CharacterController& controller, PlayerTriggersComponent& triggers) {
    // Twice as tall as the body, so that pickups are easy to catch in a jump.
    const Vec3 center = controller.Object().Position() + controller.Center;
    const Vec3 reach = axis::Up * controller.Height;
    std::array<Collider*, ColliderQueryLimit> buffer;
    for (const Collider* collider :
         PerGame<Physics>().OverlapCapsuleTriggers(center + reach, center - reach, controller.Radius, buffer)) {
        const auto trigger = collider->Object().GetComponent<TriggerEntity>();
        if (trigger && trigger->Entity.Unpack(World())) {
            const bool known = triggers.Entities.Has(trigger->Entity);
            triggers.Entities.Set(trigger->Entity, known ? TriggerState::Stayed : TriggerState::Entered);
        }
    }
}

void PlayerTriggersStep::MarkEntities(const PlayerTriggersComponent& triggers) {
    for (const auto& [packed, state] : triggers.Entities) {
        const auto entity = packed.Unpack(World());
        if (entity && state == TriggerState::Entered) {
            World().GetOrAdd<TriggeredComponent>(*entity);
        } else if (entity && state == TriggerState::Exited) {
            const auto& trigger = World().GetOrFallback<TriggerEntityComponent>(*entity).TriggerEntity;
            // Without RemoveOnExit the mark outlives the contact, and steps that filter by it keep
            // seeing the entity.
            if (trigger && trigger->RemoveOnExit) {
                World().Del<TriggeredComponent>(*entity);
            }
        }
    }
}

void PlayerInteractionStompableStep::Step(Entity player) {
    const Entity stompable = FirstTouched<StompableComponent>(World(), player);
    // EnabledComponent also records that the stomp has happened. As this step precedes the fixed
    // jump step, a vent that is also stompable can be enabled and fired in the same step.
    if (_movement.IsStomping(player) && stompable != NoEntity && !World().Has<EnabledComponent>(stompable)) {
        World().Add<EnabledComponent>(stompable);
        _shared->Events.Push(StompEvent{});
    }
}

void PlayerInteractionRewindStep::Step(Entity player) {
    for (const Entity entity : World().Filter<RewindMechanicsComponent, TriggeredComponent>()) {
        if (World().Get<RewindMechanicsComponent>(entity).Add) {
            World().GetOrAdd<RewindEnabled>(player);
        } else {
            World().Del<RewindEnabled>(player);
            // Without a checkpoint, PlayerCommandsStep ignores a ForceRewind that is still
            // waiting.
            World().Del<RewindCheckpoint>(player);
        }
    }
    // Checkpoints come after the switches, so one touched together with the switch-on already
    // counts. Of several triggered ones, the last in filter order wins.
    for (const Entity entity : World().Filter<CheckpointComponent, TriggeredComponent>()) {
        if (World().Has<RewindEnabled>(player)) {
            World().GetOrAdd<RewindCheckpoint>(player).Position =
                World().Get<CheckpointComponent>(entity).Transform->Position();
        }
    }
}

void PlayerInteractionTarpsStep::Step(Entity player) {
    MarkWhileOnTarp<TarpInteractionComponent, PlayerOnTarpInteractionComponent>(World(), player);
    MarkWhileOnTarp<TarpBounceComponent, PlayerOnTarpBounceComponent>(World(), player);
}

void PlayerInteractionBubbleStep::Step(Entity player) {
    const Entity entered = FirstTouched<BounceBubbleComponent>(World(), player, TriggerState::Entered);
    if (const auto* bubble = World().Find<BounceBubbleComponent>(entered)) {
        _shared->Events.Push(BubbleBounced{_stats->ScorePerBubble.Value + static_cast<float>(bubble->BonusScore)});
        // Half of what the rider is too low or too high is made up for.
        const float correction = (bubble->WorldPosition.y - World().Get<Position>(player).Y) * 0.5f;
        // For a bubble at 3, a rider at 2 gets a correction of 0.5 and one at 4 gets -0.5.
        // Entering another bubble restarts the time.
        World().Replace(player, PlayerBubbleBounceComponent{BounceTime, bubble->BounceHeight + correction});
    }
    if (auto* bounce = World().Find<PlayerBubbleBounceComponent>(player)) {
        // The step of entry counts too: at 0.02 seconds a step, 0.05 falls to 0.03, 0.01 and
        // -0.01, and the mark goes in the third step.
        bounce->Time -= StepSeconds();
        if (bounce->Time < 0) {
            World().Del<PlayerBubbleBounceComponent>(player);
        }
    }
}

void PlayerInteractionFixedJumpStep::Step(Entity player) {
    const Entity vent = FirstTouched<FixedJumpElementComponent>(World(), player);
    if (!World().Has<EnabledComponent>(vent)) {
        return;
    }
    auto& fire = World().GetOrAdd<FireStateComponent>(vent);
    // The state is kept on the vent, so lingering there does not launch the rider again.
    if (fire.State == FireState::None) {
        fire.State = FireState::Fired;
        const auto& arc = World().Get<FixedJumpElementComponent>(vent);
        _movement.ForceTransitionCurve(player, arc.Z, arc.Height, arc.Distance, arc.IsHalfArc);
        _shared->Events.Push(ForceJumpActivated{});
    }
}

} // namespace kestrel::run
