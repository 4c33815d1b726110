#pragma once

#include "engine/base/Namespaces.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrel::engine {

/// The whole file. Throws FileNotFoundException, DirectoryNotFoundException when its folder is missing too, or
/// IOException. Bytes travel as std::string throughout the game.
[[nodiscard]] std::string ReadFile(const std::filesystem::path& path);

/// Replaces the file in place, making its folder first. Throws IOException. Not for what must survive a crash.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace kestrel::engine
