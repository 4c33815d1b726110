/*
 * Turns the mangled name of a type into readable text, in full or without its qualifiers, by way
 * of the C++ ABI demangler.
 */
#include "engine/ecs/EcsType.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace kestrel::engine {

std::string EcsType::FullName() const {
    // The demangler allocates its result with malloc, hence std::free, and returns null on
    // failure, which leaves the mangled name as the answer.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(_mangled.data(), nullptr, nullptr, nullptr), &std::free);
    return name ? std::string(name.get()) : std::string(_mangled);
}

std::string EcsType::Name() const {
    const std::string full = FullName();
    std::string name;
    std::size_t wordStart = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full.compare(i, 2, "::") == 0) {
            // Drops the qualifier just copied, back to the start of the current word. For
            // "std::vector<a::B, c::D>" wordStart is 0, then 7, then 10, and the result is
            // "vector<B, D>".
            name.resize(wordStart);
            ++i;
            continue;
        }
        name += full[i];
        const bool afterComma = full[i] == ' ' && i > 0 && full[i - 1] == ',';
        if (full[i] == '<' || afterComma) {
            wordStart = name.size();
        }
    }
    return name;
}

} // namespace kestrel::engine
