#pragma once

namespace kestrel::engine {
class TypeRegistry;
}

namespace kestrel::ui {

/// The menu screens, the shared widgets and their configurations.
void RegisterMenuTypes(engine::TypeRegistry& types);

} // namespace kestrel::ui
