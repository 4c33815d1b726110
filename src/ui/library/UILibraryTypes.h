#pragma once

namespace kestrel::engine {
class TypeRegistry;
}

namespace kestrel::ui {

/// The classes of the UI library that content names.
void RegisterUILibraryTypes(engine::TypeRegistry& types);

} // namespace kestrel::ui
