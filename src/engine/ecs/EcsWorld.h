#pragma once

#include "engine/ecs/EcsQuery.h"
#include "engine/ecs/EcsStore.h"
#include "engine/ecs/Entity.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace kestrel::engine {

/// Marks a component that the entities of a filter must not have: `EcsFilter<Player, Without<Dying>>`.
template <class T>
struct Without {};

/// One term of a filter.
struct EcsTerm {
    const EcsComponentType* Type;
    bool Excluded;

    template <class T>
    static EcsTerm Of(T*) {
        return {&EcsComponentType::Of<T>(), false};
    }
    template <class T>
    static EcsTerm Of(Without<T>*) {
        return {&EcsComponentType::Of<T>(), true};
    }
};

/// A set of entities and their components.
///
/// A component is any default-constructible, assignable record. References to it stay valid while it is on its entity.
/// It may have two optional members:
/// - `void AutoReset()`, the reset hook. It runs when the component leaves its entity (removed, replaced, or the entity
///   destroyed) and on a fresh value before it is added. It may change any world.
/// - `void Recycle()`, which makes a used value as good as new while keeping its buffers. Without it a value that
///   has left is assigned `T()`.
///
/// An entity that loses its last component is destroyed; a new one that never had any lives.
class EcsWorld {
public:
    EcsWorld();
    EcsWorld(const EcsWorld&) = delete;
    EcsWorld& operator=(const EcsWorld&) = delete;
    /// Runs no reset hooks; call Destroy first for that.
    ~EcsWorld();

    Entity NewEntity();
    /// Does nothing for a dead entity.
    void DelEntity(Entity entity);
    /// Deletes every entity; the world then tests as dead.
    void Destroy();

    [[nodiscard]] bool IsAlive() const { return *_self != nullptr; }
    [[nodiscard]] bool IsAlive(Entity entity) const { return Generation(entity) > 0; }
    /// Positive while an entity lives in the slot.
    [[nodiscard]] std::int16_t Generation(Entity entity) const;
    [[nodiscard]] int EntityCount() const;
    [[nodiscard]] int ComponentCount(Entity entity) const;
    [[nodiscard]] PackedEntity Pack(Entity entity) const;
    [[nodiscard]] PackedEntityWithWorld PackWithWorld(Entity entity) const;

    /// False for dead entities and for NoEntity.
    template <class T>
    [[nodiscard]] bool Has(Entity entity) {
        return Find<T>(entity) != nullptr;
    }
    /// Null when absent.
    template <class T>
    [[nodiscard]] T* Find(Entity entity) {
        return static_cast<T*>(Store<T>().Find(entity));
    }
    /// Throws when absent.
    template <class T>
    [[nodiscard]] T& Get(Entity entity) {
        return *static_cast<T*>(Store<T>().Get(entity));
    }
    /// Throws when present.
    template <class T>
    T& Add(Entity entity) {
        return *static_cast<T*>(Store<T>().Add(entity));
    }
    template <class T>
    T& Add(Entity entity, T value) {
        return Add<T>(entity) = std::move(value);
    }
    template <class T>
    T& GetOrAdd(Entity entity) {
        return *static_cast<T*>(Store<T>().GetOrAdd(entity));
    }
    /// Adds the value, or puts it in place of the old one after running that one's reset hook.
    template <class T>
    T& Replace(Entity entity, T value) {
        return *static_cast<T*>(Store<T>().Replace(entity)) = std::move(value);
    }
    /// Does nothing when absent.
    template <class T>
    void Del(Entity entity) {
        Store<T>().Del(entity);
    }
    template <class T>
    bool DelIfExists(Entity entity) {
        return Store<T>().Del(entity);
    }
    /// Reads and removes a one-shot request.
    template <class T>
    std::optional<T> Pop(Entity entity) {
        const T* found = Find<T>(entity);
        if (found == nullptr) {
            return std::nullopt;
        }
        std::optional<T> value = *found;
        Del<T>(entity);
        return value;
    }
    /// The component, or a default value; adds nothing.
    template <class T>
    [[nodiscard]] const T& GetOrFallback(Entity entity) {
        const T* found = Find<T>(entity);
        return found != nullptr ? *found : *static_cast<const T*>(Store<T>().Fallback());
    }

    /// `for (const Entity entity : world.Filter<Coin, Without<Collected>>())`. Made once, then looked up.
    template <class... Terms>
    [[nodiscard]] EcsQuery& Filter() {
        static const std::size_t index = NextFilterIndex();
        if (index < _queriesByIndex.size() && _queriesByIndex[index] != nullptr) {
            return *_queriesByIndex[index];
        }
        return MakeQuery(index, {EcsTerm::Of(static_cast<Terms*>(nullptr))...});
    }
    /// NoEntity when there is none.
    template <class... Terms>
    [[nodiscard]] Entity FirstEntityWithComponent() {
        return Filter<Terms...>().First();
    }
    template <class T>
    [[nodiscard]] T& FirstComponentOrThrow() {
        T* found = Find<T>(FirstEntityWithComponent<T>());
        if (found == nullptr) {
            ThrowNoComponent(EcsType::Of<T>());
        }
        return *found;
    }
    template <class T>
    [[nodiscard]] const T& FirstComponentOrFallback() {
        return GetOrFallback<T>(FirstEntityWithComponent<T>());
    }

    template <class T>
    [[nodiscard]] EcsStore& Store() {
        return Store(EcsComponentType::Of<T>());
    }
    [[nodiscard]] EcsStore& Store(const EcsComponentType& type) {
        if (type.Index < _storesByType.size() && _storesByType[type.Index] != nullptr) {
            return *_storesByType[type.Index];
        }
        return MakeStore(type);
    }

private:
    friend class EcsStore;

    struct Slot {
        std::int16_t Generation = 0; ///< Negated when the entity dies.
        bool Dying = false;
        int Components = 0;
        std::uint64_t Birth = 0;
    };

    static std::size_t NextFilterIndex();
    [[noreturn]] static void ThrowNoComponent(EcsType type);
    EcsStore& MakeStore(const EcsComponentType& type);
    EcsQuery& MakeQuery(std::size_t index, std::initializer_list<EcsTerm> terms);

    std::shared_ptr<EcsWorld*> _self;
    std::vector<Slot> _entities;
    std::vector<Entity> _freeIds;
    std::uint64_t _births = 0;
    std::vector<std::unique_ptr<EcsQuery>> _queries;
    std::vector<EcsQuery*> _queriesByIndex;
    std::vector<EcsStore*> _storesByType;
    std::vector<std::unique_ptr<EcsStore>> _stores; ///< In order of first use.
};

} // namespace kestrel::engine
