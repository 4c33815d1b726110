#pragma once

#include <string>
#include <string_view>

namespace kestrel::engine {

struct Gzip {
    static constexpr int DefaultLevel = 6;
    static constexpr std::size_t DefaultLimit = 64 << 20;

    [[nodiscard]] static std::string Compress(std::string_view bytes, int level = DefaultLevel);
    /// Throws on damaged or truncated data, and when the content is longer than `limit` bytes.
    [[nodiscard]] static std::string Decompress(std::string_view bytes, std::size_t limit = DefaultLimit);
};

} // namespace kestrel::engine
