#pragma once

#include "core/ecs/SystemPhases.h"
#include "engine/ecs/Ecs.h"
#include "run/camera/CameraComponents.h"
#include "run/camera/CameraReferenceConfig.h"

namespace kestrel::engine {
class CameraBrain;
} // namespace kestrel::engine

namespace kestrel::run {

/// Owns the camera rig: loads it, switches its cameras on request, feeds them the rider and the shakes, and moves the
/// output camera once every other system has had its say.
class CameraManagerSystem final : public IEcsLoadSystem, public IEcsInitSystem, public IEcsRunSystem {
public:
    explicit CameraManagerSystem(std::shared_ptr<CameraReferenceConfig> config) : _config(std::move(config)) {}

    Task<> Load(EcsSystems& systems) override;
    void Init(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;

private:
    void SetCamerasActive(DataTag tag, bool active);
    void FollowTarget(const CameraTargetComponent& target);
    void UpdateShake(Entity entity, const VirtualCameraComponent& camera);
    void HideWorldBehindFullScreens();

    std::shared_ptr<CameraReferenceConfig> _config;
    Ref<CameraBrain> _brain;
    Ref<SceneObject> _debugColliderCamera;
    EcsShared<SharedData> _shared{this};
    EcsFilter<VirtualCameraComponent> _virtualCameras{this};
    EcsWorldRef _ui{this, EcsConstants::UIWorldName};
};

/// Offers the main camera's animator to timelines.
class RegisterCameraSystem final : public IEcsInitSystem {
public:
    explicit RegisterCameraSystem(std::shared_ptr<CameraReferenceConfig> config) : _config(std::move(config)) {}
    void Init(EcsSystems& systems) override;

private:
    std::shared_ptr<CameraReferenceConfig> _config;
};

/// Switches the camera of `stateId` on or off, once each time that its own group is entered.
class CameraTriggerTransitionSystem final : public IEcsInitSystem, public IEcsRunSystem {
public:
    CameraTriggerTransitionSystem(GameState stateId, const std::shared_ptr<CameraReferenceConfig>& config,
                                  bool transitionIn);
    void Init(EcsSystems&) override { _fired = false; }
    void Run(EcsSystems& systems) override;

private:
    DataTag _cameraTag;
    bool _transitionIn;
    bool _fired = false;
};

/// Switches every virtual camera off.
class CameraCleanupSystem final : public IEcsInitSystem {
public:
    void Init(EcsSystems& systems) override;
};

/// Tells the cameras whether the rider is on the ground.
class CameraSetValuesFromPlayerSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

} // namespace kestrel::run
