/*
 * Answers each DespawnEvent by laying a box over the track and despawning the level data behind
 * the colliders in it. An event with a Root gets a box at that object, one without gets a box at
 * the event's position. The rider's normalized speed and whether it is in water set the size.
 * Clear first gathers the distinct roots and then despawns them.
 */
#include "run/track/objects/DespawnAfterHitSystem.h"

#include "engine/base/Runtime.h"
#include "engine/physics/Physics.h"
#include "run/flow/RunEvents.h"
#include "run/flow/SharedData.h"
#include "run/player/Lanes.h"
#include "run/player/MovementComponents.h"
#include "run/player/PlayerComponents.h"
#include "run/track/leveldata/BaseLevelData.h"
#include "run/track/objects/LevelObjectComponents.h"

namespace kestrel::run {

namespace {

// Size of the result buffer for one overlap query.
constexpr std::size_t MaxColliders = 50;

/// The object whose level data take a collider below `parent` away.
SceneObject& DespawnRootOf(SceneObject& parent) {
    SceneObject* root = &parent;
    // Starts at the nearest marker found upwards and climbs while UseParentRoot is set and the
    // direct parent has a marker too. Without a marker, `parent` itself is the root.
    for (Ref<DespawnRoot> marker = parent.GetComponentInParent<DespawnRoot>(); marker;) {
        root = &marker->Object();
        marker = marker->UseParentRoot && root->Parent() ? root->Parent()->GetComponent<DespawnRoot>() : nullptr;
    }
    return *root;
}

} // namespace

void DespawnAfterHitSystem::Run(EcsSystems&) {
    for (const Entity rider : World().Filter<Speed>()) {
        const bool inWater = World().Has<PlayerWaterComponent>(rider);
        const float speed = World().Get<Speed>(rider).Normalized;
        for (const DespawnEvent& event : _shared->Events.All<DespawnEvent>()) {
            if (event.Root) {
                // Root needs a Collider, since its bounds place the box.
                Clear(BoxAfterCrash(event.Root->GetComponent<Collider>()->WorldBounds(), speed, inWater), event.Root);
            } else {
                Clear(BoxAfterRevive(event.Position, speed, inWater),
                      World().GetOrFallback<Dying>(rider).Hit.SceneObject);
            }
        }
    }
}

Bounds DespawnAfterHitSystem::BoxAfterRevive(Vec3 position, float normalizedSpeed, bool inWater) const {
    Vec3 half = inWater ? _config->DespawnWaterFromPositionHalfExtents : _config->DespawnFromPositionHalfExtents;
    // Moving the centre forward by the half depth puts the near face at the position. A half depth
    // of 15 at normalized speed 0.5 becomes 22.5, so the box reaches 45 metres ahead.
    half.z *= normalizedSpeed + 1;
    return {position + axis::Forward * half.z, half * 2.0f};
}

Bounds DespawnAfterHitSystem::BoxAfterCrash(const Bounds& hit, float normalizedSpeed, bool inWater) const {
    const Vec3 half =
        inWater ? Lerp(_config->DespawnWaterHalfExtentsMin, _config->DespawnWaterHalfExtentsMax, normalizedSpeed)
                : Lerp(_config->DespawnHalfExtentsMin, _config->DespawnHalfExtentsMax, normalizedSpeed);
    // Centred on x 0 whatever was hit, and resting on the hit's lowest and nearest edges. With the
    // hit starting at z 100 and a half depth of 15 it covers z 100 to 130.
    return {{0, hit.Min().y + half.y, hit.Min().z + half.z}, half * 2.0f};
}

void DespawnAfterHitSystem::Clear(const Bounds& box, const Ref<SceneObject>& hit) {
    std::array<Collider*, MaxColliders> found{};
    // Chosen before anything despawns, because despawning takes objects back to their pools.
    std::vector<SceneObject*> roots;
    // The inverted mask leaves the ground layers out, which keeps the floors.
    for (const Collider* collider :
         PerGame<Physics>().OverlapBox(box.Center, box.Extents(), found, ~GroundLayers::Combined)) {
        SceneObject& object = collider->Object();
        // With a null `hit` every DespawnOnHitOnly collider is passed over.
        if (!object.Parent() || (object.GetComponent<DespawnOnHitOnly>() && &object != hit.Get())) {
            continue;
        }
        // Several colliders can share a root, whose data must be despawned just once.
        if (SceneObject* root = &DespawnRootOf(*object.Parent()); std::ranges::count(roots, root) == 0) {
            roots.push_back(root);
        }
    }
    for (SceneObject* root : roots) {
        for (const Ref<BaseLevelData>& data : root->GetComponents<BaseLevelData>()) {
            data->Despawn({World()});
        }
    }
}

} // namespace kestrel::run
