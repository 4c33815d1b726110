#pragma once

#include "engine/base/Signal.h"
#include "engine/ecs/Ecs.h"
#include "engine/scene/SceneObject.h"

/// A small world of its own for looking at chunks: it moves their movers, blends and clips against a marker that
/// stands for the rider. The game never builds one.
namespace kestrel::run {

class BlendComponentProvider;
class LevelMoverStep;

/// One part of a moving obstacle.
class RelativeGraphicsColliderPositionChildData final : public Component {
public:
    Signal<RelativeGraphicsColliderPositionChildData&> EntityDestroyed;
    Signal<RelativeGraphicsColliderPositionChildData&> AffectorCancelled;
    KESTREL_FIELDS(_transform, _collider)

    /// The part's graphics.
    [[nodiscard]] const Ref<SceneObject>& Transform() const { return _transform; }
    /// The object of a unit-sized collider, whose scale is its size.
    [[nodiscard]] const Ref<SceneObject>& Collider() const { return _collider; }

    void Start() override;
    void OnDestroy() override;

private:
    Ref<SceneObject> _transform;
    Ref<SceneObject> _collider;
    Subscription _destroyed;
};

/// Dragging the markers edits the provider's offsets. They go with this component.
struct BlendPreviewComponent {
    Ref<SceneObject> StartSceneObject;
    Ref<SceneObject> EndSceneObject;
    Ref<run::BlendComponentProvider> BlendComponentProvider;

    void AutoReset();
};

/// The marker goes with this component.
struct PlayerPreviewComponent {
    Ref<SceneObject> PlayerMarker;

    void AutoReset() { DestroyImmediate(PlayerMarker); }
};

/// While any entity has this, movers stand still and are drawn as short as they seem to the rider.
struct SquishedStateComponent {};

struct SquishChildData {
    Ref<SceneObject> Transform;
    Ref<SceneObject> GraphicTransform;
    Ref<SceneObject> Collider;
    Vec3 InitialLocalPosition;
    Vec3 InitialLocalScale;
    Vec3 InitialGraphicLocalPosition;
    Vec3 InitialGraphicLocalScale;
    Vec3 InitialColliderScale;
    Vec3 InitialColliderPosition; ///< In the world.
    Vec3 AdjustedScale;
    Vec3 AdjustedPosition;
};

struct SquishComponent {
    std::vector<SquishChildData> ChildData;
};

class BlendMarkerPreview final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class PlayerPreviewSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class MovingObstaclePreviewSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;

private:
    EcsRunAfter<LevelMoverStep> _after{this, EcsOrder::Optional};
};

struct SimulationSystems {
    EcsWorld World;
    EcsSystems Simulation{World};

    void Run() { Simulation.Run(); }
    void TearDown() { World.Destroy(); }
};

struct SimulationSystemsBuilder {
    [[nodiscard]] static std::shared_ptr<SimulationSystems> Build();
};

/// Runs a preview every frame, and tears it down when it is destroyed.
class SimulationSystemsRunner final : public Component {
public:
    std::shared_ptr<SimulationSystems> Systems;

    static Ref<SimulationSystemsRunner> Run(std::shared_ptr<SimulationSystems> systems, const Ref<SceneObject>& parent);

    void Update() override;
    void OnDestroy() override;
};

} // namespace kestrel::run
