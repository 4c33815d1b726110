#pragma once

#include "engine/ecs/Ecs.h"
#include "engine/tasks/Task.h"

/// The two phases that the game adds to those of the entity library: loading, and changes of focus.
namespace kestrel::core {

struct EcsConstants {
    static constexpr const char* AddressableWorldName = "addressable";
    static constexpr const char* UIWorldName = "ui";
};

/// A system with work that must finish before any system of its group is initialised.
class IEcsLoadSystem : public virtual EcsSystem {
public:
    virtual Task<> Load(EcsSystems& systems) = 0;
};

class IEcsRefocusSystem : public virtual EcsSystem {
public:
    virtual void Refocus(bool isPause) = 0;
};

struct EcsSystemsExtensions {
    /// Starts every load step in order and waits for all. Fails with the innermost cause of the first that failed.
    static Task<> Load(EcsSystems& group);
    /// Every destroy hook, then every post-destroy hook, both last to first. The group can be initialised again.
    static void DestroyWithoutClear(EcsSystems& group);
    /// Last system first.
    static void Refocus(EcsSystems& group, bool isPause);
};

/// A finished group as one member of another.
class EcsSystemGroup final : public IEcsLoadSystem,
                             public IEcsInitSystem,
                             public IEcsRunSystem,
                             public IEcsDestroySystem {
public:
    explicit EcsSystemGroup(std::shared_ptr<EcsSystems> subsystems) : _subsystems(std::move(subsystems)) {}

    Task<> Load(EcsSystems&) override { return EcsSystemsExtensions::Load(*_subsystems); }
    void Init(EcsSystems&) override { _subsystems->Init(); }
    void Run(EcsSystems&) override { _subsystems->Run(); }
    void Destroy(EcsSystems&) override { EcsSystemsExtensions::DestroyWithoutClear(*_subsystems); }

private:
    std::shared_ptr<EcsSystems> _subsystems;
};

} // namespace kestrel::core
