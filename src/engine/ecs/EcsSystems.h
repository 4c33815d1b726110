#pragma once

#include "engine/ecs/EcsType.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel::engine {

class EcsSystems;
class EcsWorld;

/// An object offered to systems, found by the exact type that it was given as. A reference is not owned.
class EcsObject {
public:
    EcsObject() = default;
    template <class T>
        requires(!std::is_same_v<std::remove_cv_t<T>, EcsObject> && !requires { typename T::weak_type; })
    EcsObject(T& object) : _object(std::shared_ptr<void>(), &object), _type(EcsType::Of<T>()) {}
    template <class T>
    EcsObject(std::shared_ptr<T> object) : _object(std::move(object)), _type(EcsType::Of<T>()) {}

    /// Null when the object is of another type.
    [[nodiscard]] void* As(EcsType type) const { return type == _type ? _object.get() : nullptr; }

private:
    std::shared_ptr<void> _object;
    EcsType _type;
};

/// Something with members that are filled at injection: every system, and any helper of a system.
/// A helper passes its owner on (`Helper(EcsInjectable* owner) : EcsInjectable(owner) {}`) or is injected by hand.
class EcsInjectable {
public:
    using FillFunction = void (*)(void* member, EcsSystems& systems, EcsWorld& world);

    EcsInjectable() = default;
    explicit EcsInjectable(EcsInjectable* owner);
    EcsInjectable(const EcsInjectable&) = delete;
    EcsInjectable& operator=(const EcsInjectable&) = delete;
    virtual ~EcsInjectable() = default;

    /// Fills every member from the group. May be repeated.
    void Inject(EcsSystems& systems);
    /// Called by the constructor of a self-filling member. An empty world name is the default world.
    void AddInjected(void* member, FillFunction fill, std::string_view worldName = {});

    /// The default world. Throws before injection.
    [[nodiscard]] EcsWorld& World() const {
        if (_injectedWorld == nullptr) {
            ThrowNotInjected();
        }
        return *_injectedWorld;
    }
    [[noreturn]] static void ThrowNotInjected();

private:
    struct Member {
        void* Address;
        FillFunction Fill;
        std::string WorldName;
    };

    std::vector<Member> _injectedMembers;
    EcsWorld* _injectedWorld = nullptr;
};

/// A run-before or run-after relation to the first system of exactly that class.
struct EcsOrderRelation {
    EcsType System;
    bool Required = true;
};

/// The base of all systems. Derive from the interfaces of the hooks that the system has, not from this.
class EcsSystem : public EcsInjectable {
public:
    [[nodiscard]] EcsType SystemType() const { return EcsType(typeid(*this)); }

    std::vector<EcsOrderRelation> RunsBefore; ///< In order of declaration.
    std::vector<EcsOrderRelation> RunsAfter;
};

using EcsSystemPtr = std::shared_ptr<EcsSystem>;

class IEcsPreInitSystem : public virtual EcsSystem {
public:
    virtual void PreInit(EcsSystems& systems) = 0;
};

class IEcsInitSystem : public virtual EcsSystem {
public:
    virtual void Init(EcsSystems& systems) = 0;
};

class IEcsRunSystem : public virtual EcsSystem {
public:
    virtual void Run(EcsSystems& systems) = 0;
};

class IEcsDestroySystem : public virtual EcsSystem {
public:
    virtual void Destroy(EcsSystems& systems) = 0;
};

class IEcsPostDestroySystem : public virtual EcsSystem {
public:
    virtual void PostDestroy(EcsSystems& systems) = 0;
};

/// An ordered group of systems over some worlds, which must outlive it. A system may sit in several groups,
/// and a group may be initialised any number of times.
class EcsSystems {
public:
    explicit EcsSystems(EcsWorld& world, EcsObject shared = {});
    EcsSystems(const EcsSystems&) = delete;
    EcsSystems& operator=(const EcsSystems&) = delete;

    EcsSystems& Add(EcsSystemPtr system);
    EcsSystems& AddWorld(EcsWorld& world, std::string name);
    /// Fills the members of every system from the worlds, the shared object and the extra objects.
    EcsSystems& Inject(std::vector<EcsObject> objects = {});
    /// Fixes the set of run systems.
    EcsSystems& Prepare();

    /// Every pre-init hook, then every init hook, both in order.
    void Init();
    void Run();

    [[nodiscard]] std::span<const EcsSystemPtr> AllSystems() const { return _systems; }
    /// The default world for an empty name. Throws for an unknown name.
    [[nodiscard]] EcsWorld& World(std::string_view name = {}) const;
    /// Throws when the shared object is absent or of another type.
    template <class T>
    [[nodiscard]] T& Shared() const {
        return *static_cast<T*>(SharedAs(EcsType::Of<T>()));
    }
    /// The first extra object of that type. Throws when there is none.
    template <class T>
    [[nodiscard]] T& Custom() const {
        return *static_cast<T*>(CustomAs(EcsType::Of<T>()));
    }

private:
    [[nodiscard]] void* SharedAs(EcsType type) const;
    [[nodiscard]] void* CustomAs(EcsType type) const;

    EcsWorld& _world;
    EcsObject _shared;
    std::vector<std::pair<std::string, EcsWorld*>> _namedWorlds;
    std::vector<EcsObject> _objects;
    std::vector<EcsSystemPtr> _systems;
    std::vector<IEcsRunSystem*> _runSystems;
};

} // namespace kestrel::engine
