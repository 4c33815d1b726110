#pragma once

namespace kestrel::engine {
class TypeRegistry;
}

namespace kestrel::run {

/// The screens and widgets that stand over a run.
void RegisterHudTypes(engine::TypeRegistry& types);

} // namespace kestrel::run
