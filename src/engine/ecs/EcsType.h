#pragma once

#include "engine/base/Namespaces.h"

#include <string>
#include <string_view>
#include <typeinfo>

namespace kestrel::engine {

/// The identity and name of a class. Works for classes that are only forward-declared.
class EcsType {
public:
    EcsType() = default;
    explicit EcsType(const std::type_info& type) : _mangled(type.name()) {}

    template <class T>
    [[nodiscard]] static EcsType Of() {
        // The mangled name of a pointer is "P" followed by that of its target, which may be incomplete.
        EcsType type;
        type._mangled = typeid(T*).name() + 1;
        return type;
    }

    [[nodiscard]] std::string FullName() const;
    /// The name without namespaces and enclosing classes.
    [[nodiscard]] std::string Name() const;
    bool operator==(const EcsType&) const = default;

private:
    std::string_view _mangled = "v";
};

} // namespace kestrel::engine
