/*
 * Runs the magnet from pickup to pull. MagnetConfigInitSystem puts the values on the player,
 * MagnetProcessSystem counts the time down and calls PullPickups, and MagnetArrivalSystem turns
 * finished flights into triggered pickups. Released pickups take a longer way: they float out
 * first, and PreMagnetizationMotionUpdate then sends them to the rider. The systems talk through
 * components on the player and the pickups, so the order in which they run matters.
 */
#include "run/pickups/MagnetSystems.h"

#include "engine/physics/Colliders.h"
#include "run/character/CharacterComponents.h"
#include "run/effects/ArtComponents.h"
#include "run/flow/SharedData.h"
#include "run/perks/PerkActions.h"
#include "run/perks/PerkComponents.h"
#include "run/pickups/MagnetComponents.h"
#include "run/pickups/PickupConfigs.h"
#include "run/pickups/PickupEvents.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/player/MovementComponents.h"
#include "run/player/PlayerComponents.h"
#include "run/triggers/TriggerComponents.h"

namespace kestrel::run {

void PullPickups(EcsWorld& world, const SceneObject& rider, MagnetSourceFlags source, const IMagnetizeShape& shape,
                 bool findNew, float delta) {
    const Vec3 magnet = rider.Position();
    for (const Entity entity : world.Filter<TriggerComponent, MagnetizableComponent>()) {
        MagnetizableComponent& pickup = world.Get<MagnetizableComponent>(entity);
        // With `findNew` off, pickups already in flight are still moved, so none hangs in the air
        // when the magnet runs out. A pickup whose flags do not include the source is left alone.
        if (!HasAnyFlag(pickup.AttractedTo, source) || (!findNew && !pickup.Magnetized)) {
            continue;
        }
        SceneObject& object = *world.Get<TriggerComponent>(entity).PickupObject;
        if (pickup.IsMagnetized(magnet, object.Position(), findNew, shape)) {
            pickup.Update(rider, object, delta);
            // A pickup that was already triggered needs no arrival marker. For the others the
            // marker replaces the magnet component, so they are not pulled again while they wait
            // to be triggered.
            if (pickup.Finished() && !world.Has<TriggeredComponent>(entity)) {
                world.GetOrAdd<MagnetArrivalComponent>(entity);
                world.Del<MagnetizableComponent>(entity);
            }
        }
    }
}

void MagnetConfigInitSystem::Init(EcsSystems&) {
    // One sphere is shared by the players, and its radius is read only here. A later change to the
    // config's radius does not reach it.
    auto sphere = std::make_shared<MagnetizeShapeSphere>();
    sphere->Radius = _config->Radius;
    for (const Entity player : World().Filter<Player>()) {
        World().GetOrAdd<MagnetConfigComponent>(player) = {.InHandMagnet = _config->InHandMagnet,
                                                           .AttachPoint = _config->AttachPoint,
                                                           .Duration = _config->Duration,
                                                           .Shape = sphere};
    }
}

void MagnetConfigInitSystem::Run(EcsSystems&) {
    for (const Entity player : World().Filter<Player, MagnetConfigComponent>()) {
        MagnetConfigComponent& config = World().Get<MagnetConfigComponent>(player);
        const float increase = World().GetOrFallback<MagnetModifierComponent>(player).DurationIncrease;
        // Worked out from the base duration each frame, not from the last result, so perk bonuses
        // do not pile up. A magnet that is already running keeps the time it was given.
        config.ModifiedDuration = PowerUpDuration(World(), player, config.Duration, increase);
    }
}

void MagnetArrivalSystem::Run(EcsSystems&) {
    for (const Entity pickup : World().Filter<MagnetArrivalComponent>()) {
        World().GetOrAdd<TriggeredComponent>(pickup);
        World().Del<MagnetArrivalComponent>(pickup);
    }
}

void MagnetProcessSystem::Run(EcsSystems& systems) {
    SharedData& shared = systems.Shared<SharedData>();
    for (const Entity player :
         World().Filter<PlayerAnimationValuesComponent, PlayerMagnetComponent, PlayerReferencesComponent>()) {
        // While the rider dies the magnet's time stands still and nothing is pulled. This leaves
        // the whole system for the frame, not just this player.
        if (World().Has<Dying>(player)) {
            // A marker left standing would make the perks that count power-ups pay out in every frame.
            ActivateCollected(player, systems);
            return;
        }
        PlayerMagnetComponent& magnet = World().Get<PlayerMagnetComponent>(player);
        const MagnetConfigComponent& config = World().Get<MagnetConfigComponent>(player);

        // Taken before the countdown, so that the frame in which the time runs out can be told
        // from frames in which the magnet was off already.
        const bool wasOn = magnet.DurationLeft > 0;
        if (wasOn) {
            magnet.DurationLeft -= shared.Time.Delta;
        }
        // Must come after the countdown and before `isOn` is read. A new magnet then keeps its
        // full time in its first frame, and one collected just as the old one ends prevents the
        // detach: 0.01 s left less a 0.02 s frame gives -0.01, then activation sets it to, say,
        // 10.
        ActivateCollected(player, systems);
        const bool isOn = magnet.DurationLeft > 0;
        if (wasOn && !isOn) {
            shared.Events.Push(AttachItemEvent{{}, magnet.AttachPoint, false});
        }
        World().Get<PlayerAnimationValuesComponent>(player).HoldingItem = isOn;
        // Hangs the magnet in the hand again when the rider revives with time left.
        if (isOn && World().Has<Reviving>(player)) {
            shared.Events.Push(AttachItemEvent{config.InHandMagnet, config.AttachPoint, true});
        }
        // Called even when the magnet is off, with `findNew` false, so that earlier catches finish
        // their flight.
        PullPickups(World(), *World().Get<PlayerReferencesComponent>(player).Transform, MagnetSourceFlags::Magnet,
                    *config.Shape, isOn, shared.Time.Delta);
    }
}

void MagnetProcessSystem::ActivateCollected(Entity player, EcsSystems& systems) {
    // Deleting the marker is also the test for it, so one collected magnet is activated once.
    if (!World().DelIfExists<MagnetActivateComponent>(player)) {
        return;
    }
    Events& events = systems.Shared<SharedData>().Events;
    PlayerMagnetComponent& magnet = World().Get<PlayerMagnetComponent>(player);
    const MagnetConfigComponent& config = World().Get<MagnetConfigComponent>(player);
    // A magnet that is still running already hangs in the hand, so only one that was off asks for
    // the item.
    if (magnet.DurationLeft <= 0) {
        events.Push(AttachItemEvent{config.InHandMagnet, config.AttachPoint, true});
    }
    // The time is replaced and not added: with 4 s left, collecting a 10 s magnet leaves 10 s.
    magnet = {.DurationLeft = config.ModifiedDuration,
              .Duration = config.ModifiedDuration,
              .AttachPoint = config.AttachPoint};
    events.Push<MagnetPickedUp>();
}

void PreMagnetizationMotionUpdate::Run(EcsSystems&) {
    for (const Entity player : World().Filter<PlayerReferencesComponent>()) {
        for (const Entity entity :
             World().Filter<MotionComponent, TriggerComponent, PreMagnetizationMotionComponent>()) {
            if (World().Get<MotionComponent>(entity).State != MotionState::Finished) {
                continue;
            }
            const SceneObject& object = *World().Get<TriggerComponent>(entity).PickupObject;
            MagnetizableComponent& pickup = World().GetOrAdd<MagnetizableComponent>(entity);
            // PickupReleaser::Float removed the old component, so a fresh one has no collider yet.
            // The pickup must have a collider on itself or below, because the result is used
            // unchecked.
            if (!pickup.ColliderTransform) {
                pickup.ColliderTransform = object.GetComponentInChildren<Collider>()->Object();
            }
            pickup.SetMagnetized(*World().Get<PlayerReferencesComponent>(player).Transform, object,
                                 World().Get<PreMagnetizationMotionComponent>(entity).MagnetizedSpeed);
        }
    }
}

void MagnetizedPowerUpsSpawnSystem::Run(EcsSystems&) {
    for (const Entity player : World().Filter<PlayerReferencesComponent>()) {
        for (const Entity request : World().Filter<MagnetizedPowerUpSpawnComponent>()) {
            // The request is removed before the release is tried, so one that fails is dropped and
            // not repeated in the next frame.
            const DataTag tag = World().Pop<MagnetizedPowerUpSpawnComponent>(request)->Datatag;
            const Vec3 rider = World().Get<PlayerReferencesComponent>(player).Transform->Position();
            const Vec3 start = rider + _config->StartPositionOffset;
            if (const auto pickup = _releaser.Release(tag, start)) {
                _releaser.Float(*pickup, start, rider + _config->EndPositionOffset, _config->MotionDuration,
                                _config->MagnetizedSpeed);
            }
        }
    }
}

} // namespace kestrel::run
