#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kestrel::engine {

struct Gzip {
    static constexpr int DefaultLevel = 6;
    static constexpr std::size_t DefaultLimit = 64 << 20;

    [[nodiscard]] static std::string Compress(std::string_view bytes, int level = DefaultLevel);
    /// Throws on damaged or truncated data, and when the content is longer than `limit` bytes.
    [[nodiscard]] static std::string Decompress(std::string_view bytes, std::size_t limit = DefaultLimit);
    /// Hands the content to `sink` a piece at a time, as it is decompressed, so that it is never held whole. Throws on
    /// damaged or truncated data, and what `sink` throws.
    static void Decompress(std::string_view bytes, const std::function<void(std::string_view)>& sink);
};

} // namespace kestrel::engine
