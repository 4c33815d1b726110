#pragma once
// What the files behind Files.h share of setting aside what stands where a stored file or folder should be.

#include <filesystem>
#include <optional>

namespace kestrel::engine::files {

/// 0, or the error that kept it from being moved.
[[nodiscard]] int MoveAside(const std::filesystem::path& path, std::optional<std::filesystem::path>& aside);

} // namespace kestrel::engine::files
