#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::core {

struct Paths {
    /// Joins with exactly one "/" between parts; backslashes become "/", and an absolute first part stays absolute.
    [[nodiscard]] static std::string Join(std::span<const std::string> parts);
    [[nodiscard]] static std::string Join(std::initializer_list<std::string> parts);

    /// Joins `root` and then the parts.
    [[nodiscard]] static std::string Under(const std::string& root, std::vector<std::string> parts);

    /// Replaces NUL and both kinds of slash with "_", so that the result never names a file of another folder.
    [[nodiscard]] static std::string Filename(std::string_view filename);
};

} // namespace kestrel::core
