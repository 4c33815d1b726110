#pragma once

#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "support/TestFolders.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace kestrel {

/// A cooked file of the package beside the tests, as the game reads it.
[[nodiscard]] inline std::string PackageFile(const std::string& name) {
    return ReadFile(BinFolder() / "package/content" / name);
}

/// `text` with the first `from` replaced by `to`; throws when it is not there, as the package has changed.
[[nodiscard]] inline std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        throw Exception(fmt::format("The package's file no longer holds {}", from));
    }
    return text.replace(at, from.size(), to);
}

} // namespace kestrel
