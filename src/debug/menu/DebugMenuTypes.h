#pragma once

namespace kestrel::engine {
class TypeRegistry;
}

namespace kestrel::debug {

/// The debug menu's screens and the items of its widget kit, which content names.
void RegisterDebugMenuTypes(engine::TypeRegistry& types);

} // namespace kestrel::debug
