#pragma once

/// The entity library: the one header that a system needs.
///
/// A system derives from the interfaces of its hooks. Members made with `{this}` are filled when its group is built:
///
///     class SpinSystem final : public IEcsInitSystem, public IEcsRunSystem {
///     public:
///         void Init(EcsSystems&) override { World().Add(World().NewEntity(), Spin{.Speed = 90}); }
///         void Run(EcsSystems&) override {
///             for (const Entity entity : _spinning) {
///                 _spins.Get(entity).Angle += _shared->Time.Delta;   // or World().Get<Spin>(entity)
///             }
///         }
///
///     private:
///         EcsRunAfter<class MoveSystem, class TimeSystem> _after{this};   // no includes needed
///         EcsRunBefore<class DrawSystem> _before{this, EcsOrder::Optional};
///         EcsShared<SharedData> _shared{this};
///         EcsFilter<Spin, Without<Frozen>> _spinning{this};
///         EcsPool<Spin> _spins{this};
///         EcsPool<Label> _labels{this, "ui"};                             // of a named world
///         EcsSingleton<Wind> _wind{this};
///     };
///
/// Outside a system the same handles are made from a world: `EcsPool<Spin> spins(world)`.
/// EcsWorld.h describes components and their reset hooks.

#include "engine/ecs/EcsSystems.h"
#include "engine/ecs/EcsWorld.h"

namespace kestrel::engine {

/// The base of handles that bind to a world at injection, through their own `Fill(EcsWorld&)`.
template <class Handle>
class EcsWorldHandle {
public:
    /// Throws while unbound.
    [[nodiscard]] EcsWorld& World() const {
        if (_world == nullptr) {
            EcsInjectable::ThrowNotInjected();
        }
        return *_world;
    }
    void Fill(EcsWorld& world) { _world = &world; }

    EcsWorldHandle() = default;
    explicit EcsWorldHandle(EcsWorld& world) : _world(&world) {}
    explicit EcsWorldHandle(EcsInjectable* owner, std::string_view worldName = {}) {
        const auto fill = [](void* member, EcsSystems&, EcsWorld& world) {
            static_cast<Handle*>(static_cast<EcsWorldHandle*>(member))->Fill(world);
        };
        owner->AddInjected(this, fill, worldName);
    }

private:
    EcsWorld* _world = nullptr;
};

/// A world as a member: `EcsWorldRef _ui{this, "ui"};`.
class EcsWorldRef : public EcsWorldHandle<EcsWorldRef> {
public:
    using EcsWorldHandle::EcsWorldHandle;

    EcsWorld& operator*() const { return World(); }
    EcsWorld* operator->() const { return &World(); }
};

/// The components of one type. The operations are those of EcsWorld.
template <class T>
class EcsPool : public EcsWorldHandle<EcsPool<T>> {
public:
    using EcsWorldHandle<EcsPool>::EcsWorldHandle;

    [[nodiscard]] bool Has(Entity entity) const { return this->World().template Has<T>(entity); }
    [[nodiscard]] T* Find(Entity entity) const { return this->World().template Find<T>(entity); }
    [[nodiscard]] T& Get(Entity entity) const { return this->World().template Get<T>(entity); }
    T& Add(Entity entity) const { return this->World().template Add<T>(entity); }
    T& Add(Entity entity, T value) const { return this->World().Add(entity, std::move(value)); }
    T& GetOrAdd(Entity entity) const { return this->World().template GetOrAdd<T>(entity); }
    T& Replace(Entity entity, T value) const { return this->World().Replace(entity, std::move(value)); }
    void Del(Entity entity) const { this->World().template Del<T>(entity); }
    bool DelIfExists(Entity entity) const { return this->World().template DelIfExists<T>(entity); }
    std::optional<T> Pop(Entity entity) const { return this->World().template Pop<T>(entity); }
    [[nodiscard]] const T& GetOrFallback(Entity entity) const {
        return this->World().template GetOrFallback<T>(entity);
    }
};

/// The entities with some components and `Without<>` others. EcsQuery describes order and walking.
template <class... Terms>
class EcsFilter : public EcsWorldHandle<EcsFilter<Terms...>> {
public:
    using EcsWorldHandle<EcsFilter>::EcsWorldHandle;

    void Fill(EcsWorld& world) {
        EcsWorldHandle<EcsFilter>::Fill(world);
        // Made now, so that it records the order in which entities arrive.
        static_cast<void>(Query());
    }

    [[nodiscard]] EcsQuery::Iterator begin() const { return Query().begin(); }
    [[nodiscard]] EcsQuery::End end() const { return {}; }
    /// NoEntity when there is none.
    [[nodiscard]] Entity First() const { return Query().First(); }
    [[nodiscard]] int Count() const { return Query().Count(); }
    [[nodiscard]] bool Empty() const { return Query().Empty(); }
    [[nodiscard]] bool Contains(Entity entity) const { return Query().Contains(entity); }
    template <class T>
    [[nodiscard]] T& Get(Entity entity) const {
        return this->World().template Get<T>(entity);
    }

private:
    [[nodiscard]] EcsQuery& Query() const { return this->World().template Filter<Terms...>(); }
};

/// The one entity of a world that has a T.
template <class T>
class EcsSingleton : public EcsWorldHandle<EcsSingleton<T>> {
public:
    using EcsWorldHandle<EcsSingleton>::EcsWorldHandle;

    /// NoEntity when there is none.
    [[nodiscard]] engine::Entity Entity() const { return this->World().template FirstEntityWithComponent<T>(); }
    /// Null when there is none.
    [[nodiscard]] T* TryGet() const { return this->World().template Find<T>(Entity()); }
    /// Without an entity, a fresh default value: writing to it reaches nothing.
    [[nodiscard]] T& Get() const {
        T* found = TryGet();
        return found != nullptr ? *found : *static_cast<T*>(this->World().template Store<T>().Scratch());
    }
    /// Makes the entity when there is none.
    T& Set(T value) const {
        T* found = TryGet();
        return (found != nullptr ? *found : this->World().template Add<T>(this->World().NewEntity())) =
                   std::move(value);
    }
    /// Deletes the whole entity.
    void Clear() const { this->World().DelEntity(Entity()); }
};

/// The base of members that point at an object of the group.
template <class T>
class EcsObjectHandle {
public:
    T& operator*() const {
        if (_object == nullptr) {
            EcsInjectable::ThrowNotInjected();
        }
        return *_object;
    }
    T* operator->() const { return &**this; }

protected:
    T* _object = nullptr;
};

/// The group's shared object.
template <class T>
class EcsShared : public EcsObjectHandle<T> {
public:
    explicit EcsShared(EcsInjectable* owner) {
        owner->AddInjected(this, [](void* member, EcsSystems& systems, EcsWorld&) {
            static_cast<EcsShared*>(member)->_object = &systems.Shared<T>();
        });
    }
};

/// One of the extra objects given to the group for injection.
template <class T>
class EcsCustom : public EcsObjectHandle<T> {
public:
    explicit EcsCustom(EcsInjectable* owner) {
        owner->AddInjected(this, [](void* member, EcsSystems& systems, EcsWorld&) {
            static_cast<EcsCustom*>(member)->_object = &systems.Custom<T>();
        });
    }
};

/// Whether a group fails to build when the other system of a relation is not in it.
enum class EcsOrder { Required, Optional };

/// Declares that the system runs before these. They need only be declared, in their right namespace.
template <class... Systems>
struct EcsRunBefore {
    explicit EcsRunBefore(EcsSystem* owner, EcsOrder order = EcsOrder::Required) {
        (owner->RunsBefore.push_back({EcsType::Of<Systems>(), order == EcsOrder::Required}), ...);
    }
};

/// Declares that the system runs after these.
template <class... Systems>
struct EcsRunAfter {
    explicit EcsRunAfter(EcsSystem* owner, EcsOrder order = EcsOrder::Required) {
        (owner->RunsAfter.push_back({EcsType::Of<Systems>(), order == EcsOrder::Required}), ...);
    }
};

} // namespace kestrel::engine
