/*
 * Systems that make level objects react to the rider's position, speed and triggers. Movers are
 * placed anew from the rider's z, while the two distance checks share IsInReach and drop their
 * waiting component once met. Toggle and animator requests are components on entities: one system
 * or call adds them, and the system that serves them removes them. EnabledComponent links these
 * parts, because a toggle request needs it and RelativePositionEnablerUpdateSystem can add it.
 */
#include "run/track/objects/LevelObjectSystems.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "profile/PlayerProfile.h"
#include "run/audio/AudioComponents.h"
#include "run/flow/SharedData.h"
#include "run/player/MovementHelper.h"
#include "run/player/PlayerComponents.h"
#include "run/track/generator/GeneratorHelper.h"
#include "run/track/preview/SimulationSystems.h"
#include "run/triggers/TriggerComponents.h"

namespace kestrel::run {

namespace {

// Reach from 20 to 40 at normalized speed 0.5 is 30 metres, so an object 25 metres ahead is in
// reach. An object already passed has a negative distance and counts as well, if the reach is not
// negative.
template <class Waiting>
bool IsInReach(const Waiting& waiting, const Position& rider, const Speed& speed) {
    return waiting.Transform->Position().z - rider.Z <
           Lerp(waiting.MinSpeedRelativePosition, waiting.MaxSpeedRelativePosition, speed.Normalized);
}

} // namespace

// Does nothing when the player or the tarp no longer exists, or when the player is not on one. The
// trigger is added without a hash, so AnimatedSystem takes the tarp's default. Steps that come
// before that system runs merge into one request.
void BouncyTarpAnimationEventListener::BouncyFootstep() {
    const auto player = Entity.Unpack();
    const auto* onTarp = player ? Entity.World()->Find<PlayerOnTarpInteractionComponent>(*player) : nullptr;
    if (const auto tarp = onTarp ? onTarp->Tarp.Unpack(*Entity.World()) : std::nullopt) {
        Entity.World()->GetOrAdd<AnimatedTriggerOnceComponent>(*tarp);
    }
}

void LevelMoverStep::Run(EcsSystems&) {
    for (const Entity player : World().Filter<Player>()) {
        const float z = World().GetOrFallback<Position>(player).Z;
        // A Mover with a SquishComponent is left where it is.
        for (const Entity entity : World().Filter<Mover, Without<SquishComponent>>()) {
            const Mover& mover = World().Get<Mover>(entity);
            const int axis = static_cast<int>(mover.Axis);
            // The axis indexes the vector below, so a value outside it is refused too. Removing
            // the Mover keeps the warning from coming back on each step.
            if (!mover.Root || axis < 0 || axis >= Vec3::length()) {
                _logger.Warning("Found a Mover component with missing a missing reference to the Root transform");
                World().Del<Mover>(entity);
                continue;
            }
            Vec3 position = mover.InitialLocalPosition;
            // Counted from the authored position, so no error builds up over the steps. With the
            // object at 100, the rider at 60 and Speed 0.5 the shift is 20, and it shrinks to 0 as
            // the rider reaches 100.
            position[axis] += (mover.InitialWorldPositionZ - z) * mover.Speed;
            mover.Root->SetLocalPosition(position);
        }
    }
}

void RelativePositionActionSpeedBasedUpdateSystem::Run(EcsSystems&) {
    for (const Entity player : World().Filter<Player, Position, Speed>()) {
        const Position& rider = World().Get<Position>(player);
        for (const Entity entity : World().Filter<RelativePositionActionSpeedBasedComponent>()) {
            const auto& waiting = World().Get<RelativePositionActionSpeedBasedComponent>(entity);
            // The sideways limit is exclusive, so a PositionXDeltaMax of 0 lets nothing through.
            if (!IsInReach(waiting, rider, World().Get<Speed>(player)) ||
                std::abs(waiting.Transform->Position().x - rider.X) >= waiting.PositionXDeltaMax) {
                continue;
            }
            Invoke(waiting.OnPositionReached);
            // Both branches end the waiting, so the calls are made once. The flag only decides
            // whether the entity and its other components live on.
            if (waiting.DontDeleteAfterInvoking) {
                World().Del<RelativePositionActionSpeedBasedComponent>(entity);
            } else {
                World().DelEntity(entity);
            }
        }
    }
}

void RelativePositionEnablerUpdateSystem::Run(EcsSystems&) {
    for (const Entity player : World().Filter<Player, Position, Speed>()) {
        for (const Entity entity : World().Filter<RelativePositionEnablerComponent>()) {
            if (IsInReach(World().Get<RelativePositionEnablerComponent>(entity), World().Get<Position>(player),
                          World().Get<Speed>(player))) {
                World().GetOrAdd<EnabledComponent>(entity);
                // Without its waiting component the entity is not enabled a second time, even if
                // something disables it later.
                World().Del<RelativePositionEnablerComponent>(entity);
            }
        }
    }
}

void SetLevelGeneratorVariablesSystem::Run(EcsSystems&) {
    const auto active = GeneratorHelper(World()).TryGetActiveChunk();
    for (const Entity player : World().Filter<Player>()) {
        // Set again on each run, with the default environment while no chunk is active, so that a
        // cap from an earlier chunk does not linger.
        MovementHelper(World()).SetHeightCap(
            player, active ? active->Chunk.Environment : ChunkEnvironmentFlags::Default, *_config);
    }
}

void ToggleSystem::Run(EcsSystems&) {
    for (const Entity request : World().Filter<ToggleTag, TriggerComponent, TriggeredComponent, EnabledComponent>()) {
        Toggle(World().Get<ToggleTag>(request).Tag);
        // Deleted even if no group has the tag.
        World().DelEntity(request);
    }
}

void ToggleSystem::Toggle(DataTag tag) {
    for (const Entity entity : World().Filter<ToggleGroup>()) {
        if (const ToggleGroup& group = World().Get<ToggleGroup>(entity); group.Tag == tag) {
            // The value comes from the group, not the request, so one tag can show some objects
            // and hide others.
            group.SceneObject->SetActive(group.Activate);
        }
    }
    for (const Entity entity : World().Filter<AnimationToggleGroup>()) {
        const AnimationToggleGroup& group = World().Get<AnimationToggleGroup>(entity);
        if (group.Tag != tag) {
            continue;
        }
        for (const Ref<Animation>& animation : group.Animations) {
            animation->Play();
        }
        // For a group with audio, being enabled is what the toggle adds beside the animations.
        if (World().Has<AudioComponent>(entity)) {
            World().GetOrAdd<EnabledComponent>(entity);
        }
    }
}

void AnimatedSystem::Run(EcsSystems&) {
    for (const Entity entity : World().Filter<AnimatedComponent, AnimatedTriggerOnceComponent>()) {
        // Popped before the checks, so a request without an animator or a hash is dropped and not
        // tried again. A hash of 0 means that none was named.
        const int asked = World().Pop<AnimatedTriggerOnceComponent>(entity)->Hash;
        const int hash = asked != 0 ? asked : World().GetOrFallback<AnimatedDefaultTriggerComponent>(entity).Hash;
        if (const Ref<Animator>& animator = World().Get<AnimatedComponent>(entity).Animator; animator && hash != 0) {
            animator->SetTrigger(hash);
        }
    }
}

void CleanupDistrictSystem::Init(EcsSystems&) {
    // Takes CurrentDistrict as it stands at Init, so it must hold the final district by then.
    _shared->Profile->DistrictProfile().SetDistrict(_shared->Run.CurrentDistrict);
}

} // namespace kestrel::run
