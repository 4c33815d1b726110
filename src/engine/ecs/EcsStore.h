#pragma once

#include "engine/ecs/EcsType.h"
#include "engine/ecs/Entity.h"

#include <cstddef>
#include <vector>

namespace kestrel::engine {

class EcsQuery;

/// What a world must know about a component type. Everything else about storage is shared, untyped code.
struct EcsComponentType {
    std::size_t Index;
    EcsType Type;
    void* (*Create)();
    void (*Delete)(void*);
    void (*Hook)(void*);
    void (*Clear)(void*);

    template <class T>
    [[nodiscard]] static const EcsComponentType& Of() {
        static const EcsComponentType type{
            NextIndex(),
            EcsType::Of<T>(),
            []() -> void* { return new T(); },
            [](void* value) { delete static_cast<T*>(value); },
            []([[maybe_unused]] void* value) {
                if constexpr (requires(T& component) { component.AutoReset(); }) {
                    static_cast<T*>(value)->AutoReset();
                }
            },
            [](void* value) {
                if constexpr (requires(T& component) { component.Recycle(); }) {
                    static_cast<T*>(value)->Recycle();
                } else {
                    *static_cast<T*>(value) = T();
                }
            },
        };
        return type;
    }

private:
    static std::size_t NextIndex();
};

/// The components of one type in one world; use it through EcsPool or EcsWorld.
/// A value never moves, and its memory lasts as long as the world.
class EcsStore {
public:
    EcsStore(EcsWorld& world, const EcsComponentType& type);
    EcsStore(const EcsStore&) = delete;
    EcsStore& operator=(const EcsStore&) = delete;
    ~EcsStore();

    [[nodiscard]] void* Find(Entity entity) const {
        const auto index = static_cast<std::size_t>(entity);
        return index < _values.size() ? _values[index] : nullptr;
    }
    [[nodiscard]] void* Get(Entity entity) const {
        void* value = Find(entity);
        if (value == nullptr) {
            ThrowMissing(entity);
        }
        return value;
    }
    void* Add(Entity entity);
    void* GetOrAdd(Entity entity);
    /// As Add, but a value that is already there leaves first, without the entity ever being empty.
    void* Replace(Entity entity);
    bool Del(Entity entity);

    /// A default value for readers.
    [[nodiscard]] const void* Fallback() const { return _fallback; }
    /// A value that is default again at every call and belongs to no entity.
    [[nodiscard]] void* Scratch();
    [[nodiscard]] EcsWorld& World() const { return _world; }

private:
    friend class EcsWorld;

    [[noreturn]] void ThrowMissing(Entity entity) const;
    void* NewSlot();
    void Detach(Entity entity);
    void RefreshQueries(Entity entity);

    EcsWorld& _world;
    const EcsComponentType& _type;
    std::vector<void*> _values; ///< By entity.
    std::vector<void*> _slots;  ///< Owned.
    std::vector<void*> _free;
    std::vector<EcsQuery*> _queries;
    void* _fallback;
    void* _scratch;
};

} // namespace kestrel::engine
