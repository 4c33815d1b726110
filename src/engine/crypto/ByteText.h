#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrel::engine {

/// Two lower-case digits a byte.
struct Hex {
    [[nodiscard]] static std::string Encode(std::string_view bytes);
    [[nodiscard]] static std::optional<std::string> Decode(std::string_view text);
};

/// The standard alphabet, padded, without line breaks.
struct Base64 {
    [[nodiscard]] static std::string Encode(std::string_view bytes);
    [[nodiscard]] static std::optional<std::string> Decode(std::string_view text);
};

} // namespace kestrel::engine
