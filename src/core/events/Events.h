/*
 * Stores pushed records in one list per type, which is created at the first push of that type. A
 * type gets its index at its first use, and every registry finds its own pool for the type at that
 * index. Reading a type that was not pushed gives an empty result and creates no pool. ResetAll
 * empties the lists but keeps the pools and their memory for the next round.
 */
#pragma once

#include "core/events/EventComponent.h"

#include <memory>

namespace kestrel::core {

/// Frame events by type: any plain record can be pushed. Reading consumes nothing; the owner empties the registry.
///
///     events.Push(CoinPickedUp{1});
///     for (const CoinPickedUp coin : events.All<CoinPickedUp>()) { ... }
///     if (const auto death = events.Last<DeathEvent>()) { ... }
class Events {
public:
    static constexpr std::size_t InitialPoolSize = 512;

    explicit Events(int capacity = 10) { _pools.reserve(capacity); }

    template <class T>
    void Push(T value = {}) {
        EventPool<T>* pool = GetPool<T>();
        if (pool == nullptr) {
            pool = new EventPool<T>();
            // The registry takes ownership here; the raw pointer stays good because the pool
            // itself does not move when the tables grow.
            AddPool(IndexOf<T>(), std::unique_ptr<IEventPool>(pool));
        }
        pool->List.Push(std::move(value));
    }
    // The result points into this registry's pool, so it must not outlive the registry.
    template <class T>
    [[nodiscard]] EventEnumerator<T> All() const {
        const EventPool<T>* pool = GetPool<T>();
        return pool ? pool->List.All() : EventEnumerator<T>();
    }
    template <class T>
    [[nodiscard]] std::optional<T> Last() const {
        const EventPool<T>* pool = GetPool<T>();
        return pool ? pool->List.Last() : std::nullopt;
    }
    template <class T>
    [[nodiscard]] int Count() const {
        return All<T>().Count();
    }
    void ResetAll();

private:
    struct IEventPool {
        virtual ~IEventPool() = default;
        virtual void Reset() = 0;
    };

    template <class T>
    struct EventPool final : IEventPool {
        void Reset() override { List.Reset(); }

        EventList<T, InitialPoolSize> List;
    };

    static std::size_t NextIndex();
    template <class T>
    static std::size_t IndexOf() {
        // Initialised once per type, so the number stays the same for all later calls.
        static const std::size_t index = NextIndex();
        return index;
    }
    template <class T>
    [[nodiscard]] EventPool<T>* GetPool() const {
        const std::size_t index = IndexOf<T>();
        // The index can lie past the table, or hit a null entry, if so far only another registry
        // has had a push of this type. The unchecked cast holds because Push fills the entry of T
        // with an EventPool of T.
        return index < _poolsByType.size() ? static_cast<EventPool<T>*>(_poolsByType[index]) : nullptr;
    }
    void AddPool(std::size_t index, std::unique_ptr<IEventPool> pool);

    std::vector<std::unique_ptr<IEventPool>> _pools;
    std::vector<IEventPool*> _poolsByType;
};

} // namespace kestrel::core
