/*
 * Builds and drives a preview world whose systems move blends and movers, copy marker positions
 * into components, and shorten obstacles while a squished state exists. Build sets the order in
 * which the systems are added; the runner component then runs them each frame and destroys the
 * world when it goes itself. Squishing is reversible: Record stores a part's transforms before
 * Squish changes them, and Restore writes them back.
 */
#include "run/track/preview/SimulationSystems.h"

#include "core/logging/Logs.h"
#include "run/flow/ConvertToEntity.h"
#include "run/player/MovementComponents.h"
#include "run/track/objects/BlendedMotion.h"
#include "run/track/objects/LevelObjectSystems.h"

namespace kestrel::run {

namespace {

Vec3 WithZ(Vec3 vector, float z) {
    return {vector.x, vector.y, z};
}

// Must run before Squish, since it reads the values that Restore returns to. The initialiser
// follows the field order of SquishChildData, where Transform is the part's own object and
// GraphicTransform its graphics; the adjusted fields are left for Squish to set.
SquishChildData Record(const RelativeGraphicsColliderPositionChildData& part) {
    const SceneObject& graphic = *part.Transform();
    const SceneObject& collider = *part.Collider();
    return {part.Object(),
            part.Transform(),
            part.Collider(),
            part.Object().LocalPosition(),
            part.Object().LocalScale(),
            graphic.LocalPosition(),
            graphic.LocalScale(),
            collider.LocalScale(),
            collider.Position()};
}

// Divides lengths along z by the factor and places each part from the adjusted centre of the one
// before, so the order of the span matters. Only colliders and graphics are changed; the part's
// own object stays where it is.
void Squish(std::span<SquishChildData> parts, float factor) {
    const SquishChildData* previous = nullptr;
    for (SquishChildData& part : parts) {
        const float half = part.InitialColliderScale.z / factor / 2;
        float z = half;
        if (previous) {
            const float gap = part.InitialLocalPosition.z - previous->InitialLocalPosition.z;
            // z counts from the part's own object, hence the subtracted gap. With factor 2, two
            // colliders of length 2 and a gap of 4, half is 0.5: the first part lands at z 0.5 and
            // the second at 0.5 + 0.5 - 4 + (4 - 1) / 2 = -1.5.
            z +=
                previous->AdjustedPosition.z - gap + (gap - (half + previous->InitialColliderScale.z * 0.25f)) / factor;
        }
        part.AdjustedScale = WithZ(part.InitialColliderScale, half * 2);
        part.AdjustedPosition = WithZ(part.Collider->LocalPosition(), z);
        part.Collider->SetLocalScale(part.AdjustedScale);
        part.Collider->SetLocalPosition(part.AdjustedPosition);
        part.GraphicTransform->SetLocalScale(
            WithZ(part.InitialGraphicLocalScale, part.InitialGraphicLocalScale.z / factor));
        // Puts the graphic's origin at the low end of the collider, half a length before its
        // centre.
        part.GraphicTransform->SetLocalPosition(WithZ(part.InitialGraphicLocalPosition, z - half));
        previous = &part;
    }
}

void Restore(const SquishChildData& part) {
    // This position is in the world, so it is right only with the mover's root back at its initial
    // place. The system puts it there before both recording and restoring.
    part.Collider->SetPosition(part.InitialColliderPosition);
    part.Collider->SetLocalScale(part.InitialColliderScale);
    part.Transform->SetLocalPosition(part.InitialLocalPosition);
    part.Transform->SetLocalScale(part.InitialLocalScale);
    part.GraphicTransform->SetLocalPosition(part.InitialGraphicLocalPosition);
    part.GraphicTransform->SetLocalScale(part.InitialGraphicLocalScale);
}

} // namespace

void RelativeGraphicsColliderPositionChildData::Start() {
    if (const auto listener = Object().GetComponent<EntityDestroyedEventListener>()) {
        // The callback holds this, so OnDestroy has to end the subscription.
        _destroyed = listener->OnDestroyed.Subscribe([this](Entity) { EntityDestroyed.Raise(*this); });
    }
}

void RelativeGraphicsColliderPositionChildData::OnDestroy() {
    _destroyed.Reset();
    EntityDestroyed.Clear();
    AffectorCancelled.Clear();
}

void BlendPreviewComponent::AutoReset() {
    DestroyImmediate(StartSceneObject);
    DestroyImmediate(EndSceneObject);
}

void BlendMarkerPreview::Run(EcsSystems&) {
    for (const Entity entity : World().Filter<BlendPreviewComponent>()) {
        // The provider must be set wherever a marker is; only the markers may be null.
        const auto& [start, end, provider] = World().Get<BlendPreviewComponent>(entity);
        if (start) {
            provider->Value.StartOffset = start->LocalPosition();
        }
        if (end) {
            provider->Value.TargetOffset = end->LocalPosition();
        }
    }
}

void PlayerPreviewSystem::Run(EcsSystems&) {
    for (const Entity entity : World().Filter<PlayerPreviewComponent, Position>()) {
        if (const Ref<SceneObject>& marker = World().Get<PlayerPreviewComponent>(entity).PlayerMarker) {
            const Vec3 place = marker->Position();
            World().Get<Position>(entity) = {place.x, place.y, place.z};
        }
    }
}

void MovingObstaclePreviewSystem::Run(EcsSystems&) {
    const bool squished = !World().Filter<SquishedStateComponent>().Empty();
    for (const Entity entity : World().Filter<Mover>()) {
        // Acts only on a change: a mover already squished, or already whole, is left alone. This
        // also keeps Record from taking shortened parts for the initial ones.
        if (World().Has<SquishComponent>(entity) == squished) {
            continue;
        }
        const Mover& mover = World().Get<Mover>(entity);
        mover.Root->SetLocalPosition(mover.InitialLocalPosition);
        if (squished) {
            std::vector<SquishChildData>& parts = World().Add<SquishComponent>(entity).ChildData;
            for (const auto& part : mover.Root->GetComponentsInChildren<RelativeGraphicsColliderPositionChildData>()) {
                parts.push_back(Record(*part));
            }
            // At speed 1 the factor is 2 and the parts are halved; at speed 0 they keep their
            // length.
            Squish(parts, mover.Speed + 1);
        } else {
            std::ranges::for_each(World().Pop<SquishComponent>(entity)->ChildData, Restore);
        }
    }
}

std::shared_ptr<SimulationSystems> SimulationSystemsBuilder::Build() {
    const auto systems = std::make_shared<SimulationSystems>();
    systems->Simulation.Add(std::make_shared<BlendSystem>())
        .Add(std::make_shared<BlendedMovementSystem>())
        .Add(std::make_shared<AnimationBeforeSecondsBlendSystem>())
        .Add(std::make_shared<BlendMarkerPreview>())
        .Add(std::make_shared<PlayerPreviewSystem>())
        .Add(std::make_shared<LevelMoverStep>(Logs::Simulation()))
        .Add(std::make_shared<MovingObstaclePreviewSystem>())
        .Inject()
        .Prepare();
    return systems;
}

Ref<SimulationSystemsRunner> SimulationSystemsRunner::Run(std::shared_ptr<SimulationSystems> systems,
                                                          const Ref<SceneObject>& parent) {
    const auto runner = SceneObject::Create("SimulationSystemsRunner", parent)->AddComponent<SimulationSystemsRunner>();
    // The component exists before it gets its systems, so Update and OnDestroy check for null.
    runner->Systems = std::move(systems);
    return runner;
}

void SimulationSystemsRunner::Update() {
    if (Systems) {
        Systems->Run();
    }
}

void SimulationSystemsRunner::OnDestroy() {
    if (Systems) {
        // Destroys the world even if others still share the systems, so nobody may run them
        // afterwards.
        Systems->TearDown();
    }
}

} // namespace kestrel::run
