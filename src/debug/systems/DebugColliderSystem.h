#pragma once

#include "core/ecs/SystemPhases.h"
#include "debug/systems/DebugConfig.h"
#include "run/flow/SharedData.h"
#include "run/player/MovementComponents.h"

namespace kestrel::debug {

/// Draws the rider's collision capsule while `ShowColliders` is on, with the collider templates of each layer loaded
/// beside it. No state of the game adds it: there the setting only switches the camera rig's collider camera.
class DebugColliderSystem final : public IEcsLoadSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    static constexpr int NoneLayer = -1;

    explicit DebugColliderSystem(const DebugConfig& config) : _config(config) {}

    Task<> Load(EcsSystems&) override;
    void Run(EcsSystems&) override;
    void Destroy(EcsSystems&) override;

    /// Fits the capsule, of height 2 and radius 0.5, to every rider's controller.
    void DebugCharacterController();

    [[nodiscard]] const Ref<SceneObject>& Capsule() const { return _characterDebugCollider; }
    [[nodiscard]] const std::map<int, Ref<SceneObject>>& CollidersByLayer() const { return _debugCollidersByType; }

private:
    DebugConfig _config;
    EcsFilter<run::Player, run::Character> _players{this};
    EcsPool<run::Character> _characters{this};
    EcsShared<run::SharedData> _shared{this};
    std::map<int, Ref<SceneObject>> _debugCollidersByType;
    Ref<SceneObject> _characterDebugCollider;
};

} // namespace kestrel::debug
