#pragma once

#include "engine/base/Namespaces.h"

#include <string>
#include <typeinfo>

namespace kestrel::engine {

/// The name of a type without namespaces or enclosing classes: "ScreenMain", "LoadedConfig<FxConfig>".
[[nodiscard]] std::string TypeName(const std::type_info& type);

template <class T>
[[nodiscard]] const std::string& TypeName() {
    static const std::string name = TypeName(typeid(T));
    return name;
}

} // namespace kestrel::engine
