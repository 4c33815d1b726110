/*
 * Demangles a type's name and copies it character by character, cutting qualifiers off again at
 * the "::" after them.
 */
#include "engine/base/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string_view>

namespace kestrel::engine {

std::string TypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    std::string_view rest = demangled ? demangled.get() : type.name();

    constexpr std::string_view Anonymous = "(anonymous namespace)::";
    std::string name;
    while (!rest.empty()) {
        // Taken first, because the space inside it would stop the erasing below halfway.
        if (rest.starts_with(Anonymous)) {
            rest.remove_prefix(Anonymous.size());
        } else if (rest.starts_with("::")) {
            // Erases back to the last "<", "," or space; with none, npos + 1 is 0 and the whole
            // name goes.
            name.erase(name.find_last_of("<, ") + 1);
            rest.remove_prefix(2);
        } else {
            name += rest.front();
            rest.remove_prefix(1);
        }
    }
    return name;
}

} // namespace kestrel::engine
