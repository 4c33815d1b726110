#pragma once

namespace kestrel::engine {
class TypeRegistry;
} // namespace kestrel::engine

namespace kestrel::run {

/// What content may name of pickups, boards and perks.
void RegisterPickupTypes(engine::TypeRegistry& types);

} // namespace kestrel::run
