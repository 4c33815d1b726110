#pragma once

// What the fuzz targets share: a fault ends the run with a line that says what went wrong, and the readers' refusals,
// which are the game's own errors, are told apart from everything else.

#include "engine/base/Exception.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace kestrel::fuzz {

[[noreturn]] inline void Fault(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(what.size()), what.data(), static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

/// The value that `read` gives, or nothing when it refuses with one of the game's own errors. Anything else that it
/// throws is a fault.
template <class Read>
auto ReadOrRefuse(Read read) -> std::optional<decltype(read())> {
    try {
        return read();
    } catch (const Exception&) {
        return std::nullopt;
    }
}

} // namespace kestrel::fuzz
