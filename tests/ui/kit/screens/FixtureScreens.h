#pragma once

namespace kestrel::engine {
class TypeRegistry;
}

namespace kestrel::ui {

/// The classes of the screens in this folder's content, which the game does not have.
void RegisterFixtureScreens(engine::TypeRegistry& types);

} // namespace kestrel::ui
