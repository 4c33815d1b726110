/*
 * Turns the colliders around and ahead of the rider into Sightings with bounds, kind and drift.
 * Look queries the physics and has Recognise sort each collider by type and layer, or, for a
 * trigger, by the components of its entity. _seen and _lastZ carry places from one look to the
 * next, so one TrackSight must serve successive looks of the same run. A moving thing is given its
 * drift on the third look at the earliest, when two measurements can agree.
 */
#include "drive/autopilot/TrackSight.h"

#include "engine/base/Runtime.h"
#include "engine/physics/Physics.h"
#include "run/pickups/PickupComponents.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/track/objects/LevelObjectComponents.h"
#include "run/triggers/TriggerComponents.h"
#include "run/triggers/TutorialComponents.h"

namespace kestrel::drive {

namespace {

using namespace run;
using Kind = Sighting::Kind;

constexpr float CoinWorth = 1;
constexpr float StarWorth = 100;

std::optional<Sighting> RecogniseTrigger(EcsWorld& world, const Collider& collider) {
    const Ref<TriggerEntity> trigger = collider.Object().GetComponent<TriggerEntity>();
    // A trigger without a living entity becomes NoEntity.
    const Entity entity = trigger ? trigger->Entity.Unpack(world).value_or(NoEntity) : NoEntity;
    // The checks run in order and the first match decides. A vent with a FireState other than None
    // is not taken for one and goes on to the later checks.
    if (const auto* vent = world.Find<FixedJumpElementComponent>(entity);
        vent && world.GetOrFallback<FireStateComponent>(entity).State == FireState::None) {
        return Sighting{.What = world.Has<EnabledComponent>(entity) ? Kind::Vent : Kind::HiddenVent,
                        .Height = vent->Height,
                        .EndZ = vent->Z + vent->Distance};
    }
    if (const auto* bubble = world.Find<BounceBubbleComponent>(entity)) {
        return Sighting{.What = Kind::Bubble, .Height = bubble->BounceHeight};
    }
    if (world.Has<TarpBounceComponent>(entity)) {
        return Sighting{.What = Kind::Tarp};
    }
    if (world.Has<SecretStarComponent>(entity)) {
        return Sighting{.What = Kind::Prize, .Worth = StarWorth};
    }
    if (world.Has<CoinPickupComponent>(entity)) {
        return Sighting{.What = Kind::Prize, .Worth = CoinWorth};
    }
    if (world.GetOrFallback<CurveTimeScaleDataComponent>(entity).ResetWithGesture) {
        return Sighting{.What = Kind::Lesson};
    }
    // Triggers of no interest to the route yield nothing, and Look leaves them out.
    return std::nullopt;
}

std::optional<Sighting> Recognise(EcsWorld& world, const Collider& collider) {
    if (collider.IsTrigger) {
        return RecogniseTrigger(world, collider);
    }
    // Tested before the layer, so a ramp on the water layer is still a ramp.
    if (dynamic_cast<const RampCollider*>(&collider)) {
        return Sighting{.What = Kind::Ramp};
    }
    return Sighting{.What = collider.Object().Layer() == Layers::Water ? Kind::Water : Kind::Solid};
}

} // namespace

std::vector<Sighting> TrackSight::Look(EcsWorld& world, Vec3 rider, bool withPrizes) {
    constexpr float Behind = 2;
    constexpr float SteadyTolerance = 0.02f;
    std::array<Collider*, 512> found{};
    // On the first look this is measured from 0, which does no harm because nothing has been seen
    // yet to compare with.
    const float progress = rider.z - std::exchange(_lastZ, rider.z);
    // _seen is refilled with this look's finds alone, so a collider that drops out of sight is
    // forgotten and starts over if it returns.
    const auto earlier = std::exchange(_seen, {});
    std::vector<Sighting> sightings;
    // The box is centered 53 m ahead and reaches 55 m each way, from 2 m behind the rider to 108 m
    // ahead. The array limits a look to 512 colliders.
    for (const Collider* collider :
         PerGame<Physics>().OverlapBox({0, 8, rider.z + Range / 2 - Behind}, {15, 20, Range / 2}, found,
                                       ~LayerMask::Of(Layers::Character), QueryTriggers::Collide)) {
        std::optional<Sighting> sighting = Recognise(world, *collider);
        if (!sighting || (sighting->What == Kind::Prize && !withPrizes)) {
            continue;
        }
        const Bounds box = collider->WorldBounds();
        sighting->Min = box.Min();
        sighting->Max = box.Max();
        Memory& memory = _seen[collider->InstanceId()] = {box.Center};
        // Without forward progress there is nothing to divide by, and the remembered drift starts
        // again from zero.
        if (const auto before = earlier.find(collider->InstanceId()); before != earlier.end() && progress > 0) {
            // A box that goes from z 100 to 99 while the rider runs 2 m has a Drift.z of -0.5. It
            // is remembered even when it is not yet steady, so that the next look can confirm it.
            memory.Drift = (box.Center - before->second.Place) / progress;
            // Only steady movement will go on; whatever speeds up or slows down is about to come to rest.
            if (glm::distance(memory.Drift, before->second.Drift) < SteadyTolerance) {
                sighting->Drift = memory.Drift;
            }
        }
        sightings.push_back(*sighting);
    }
    return sightings;
}

} // namespace kestrel::drive
