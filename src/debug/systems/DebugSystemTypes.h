#pragma once

namespace kestrel::engine {
class TypeRegistry;
}

namespace kestrel::debug {

/// The debug configuration and the screens of the debug overlays, which content names.
void RegisterDebugSystemTypes(engine::TypeRegistry& types);

} // namespace kestrel::debug
