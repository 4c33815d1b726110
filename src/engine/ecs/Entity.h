#pragma once

#include "engine/base/Namespaces.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kestrel::engine {

class EcsWorld;

/// An id within one world. Ids are reused, so keep an entity across frames only in packed form.
using Entity = std::int32_t;
inline constexpr Entity NoEntity = -1;

/// An entity with the generation of its slot. The default value names nothing.
struct PackedEntity {
    Entity Id = 0;
    std::int16_t Generation = 0;

    /// The id while that very entity lives.
    [[nodiscard]] std::optional<Entity> Unpack(const EcsWorld& world) const;
    bool operator==(const PackedEntity&) const = default;
};

/// A packed entity that also knows its world, and tests as dead once that world is gone.
class PackedEntityWithWorld {
public:
    PackedEntityWithWorld() = default;

    /// The id while that very entity lives.
    [[nodiscard]] std::optional<Entity> Unpack() const;
    /// Null when there is no world or it was destroyed.
    [[nodiscard]] EcsWorld* World() const { return _world ? *_world : nullptr; }
    [[nodiscard]] PackedEntity Packed() const { return _entity; }
    bool operator==(const PackedEntityWithWorld&) const = default;

private:
    friend class EcsWorld;

    PackedEntity _entity;
    std::shared_ptr<EcsWorld*> _world;
};

} // namespace kestrel::engine
