/*
 * Builds path strings by editing text alone, without asking the file system; the other joining
 * forms end in the span form of Join.
 */
#include "core/storage/Paths.h"

#include <algorithm>
#include <utility>

namespace kestrel::core {

std::string Paths::Join(std::span<const std::string> parts) {
    std::string joined;
    for (bool first = true; std::string part : parts) {
        std::ranges::replace(part, '\0', '_');
        std::ranges::replace(part, '\\', '/');
        // For a part made only of slashes, npos + 1 wraps to 0 and empties it, so "/" followed by
        // "a" gives "/a".
        part.erase(part.find_last_not_of('/') + 1);
        if (!std::exchange(first, false)) {
            part.erase(0, part.find_first_not_of('/'));
            // Added before an empty part too: {"dir", ""} gives "dir/".
            joined += '/';
        }
        joined += part;
    }
    return joined;
}

std::string Paths::Join(std::initializer_list<std::string> parts) {
    return Join(std::span(parts.begin(), parts.size()));
}

std::string Paths::Under(const std::string& root, std::vector<std::string> parts) {
    parts.insert(parts.begin(), root);
    return Join(parts);
}

std::string Paths::Filename(std::string_view filename) {
    std::string safe(filename);
    std::ranges::replace_if(safe, [](char c) { return c == '\0' || c == '/' || c == '\\'; }, '_');
    return safe;
}

} // namespace kestrel::core
