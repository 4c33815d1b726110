/*
 * Cuts a one-line text into trimmed views of the caller's own characters, which must outlive them,
 * and reads whole words as finite floats.
 */
#include "engine/animation/Notation.h"

#include "engine/base/Exception.h"
#include "engine/base/Strings.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace kestrel::engine::notation {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(separator), text.size());
        if (const std::string_view piece = Strings::Trim(text.substr(0, end)); !piece.empty()) {
            pieces.push_back(piece);
        }
        // The last piece has no separator after it, so end + 1 is capped at the size.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return pieces;
}

float Number(std::string_view word) {
    float value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it cannot use, so "1.5x" fails the end test.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        throw FormatException(fmt::format("{} is not a number", Strings::Quote(word)));
    }
    return value;
}

} // namespace kestrel::engine::notation
