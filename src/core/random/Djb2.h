#pragma once

#include <cstdint>
#include <string_view>

namespace kestrel::core {

/// Turns a text into a number. The hash runs over UTF-16 code units, whichever form the text is given in.
struct Djb2 {
    [[nodiscard]] static std::uint32_t Hash(std::u16string_view input);
    [[nodiscard]] static std::uint32_t Hash(std::string_view utf8);
};

} // namespace kestrel::core
