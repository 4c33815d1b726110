/*
 * Turns byte strings into hexadecimal or Base64 text and back. Decoding is all or nothing:
 * malformed text gives `nullopt`, while empty text is valid and gives no bytes.
 */
#include "engine/crypto/ByteText.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <nettle/base64.h>

namespace kestrel::engine {

std::string Hex::Encode(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        // The cast keeps the number within 0 to 255, so that two digits always suffice.
        fmt::format_to(std::back_inserter(text), "{:02x}", static_cast<unsigned char>(byte));
    }
    return text;
}

std::optional<std::string> Hex::Decode(std::string_view text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    for (const char* pair = text.data(); pair != text.data() + text.size(); pair += 2) {
        unsigned char byte = 0;
        // Parsing stops at the first character that is no digit, so "4g" ends one short and is
        // refused. Upper-case digits are accepted.
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

std::string Base64::Encode(std::string_view bytes) {
    std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(text.data(), bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    return text;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    // At most two signs are set aside; a third stays among the digits and fails the check below.
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    const std::string_view digits = text.substr(0, text.size() - padding);
    const auto isDigit = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    };
    // The library would skip spaces and line breaks, which this text never has.
    if (text.size() % 4 != 0 || !std::ranges::all_of(digits, isDigit)) {
        return std::nullopt;
    }
    base64_decode_ctx state{};
    base64_decode_init(&state);
    // An upper bound: 8 characters reserve 6 bytes, of which one padding sign leaves 5 in use. The
    // decoder sets `length` to the real count.
    std::string bytes(BASE64_DECODE_LENGTH(text.size()), '\0');
    std::size_t length = bytes.size();
    if (base64_decode_update(&state, &length, reinterpret_cast<std::uint8_t*>(bytes.data()), text.size(),
                             text.data()) != 1 ||
        base64_decode_final(&state) != 1) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

} // namespace kestrel::engine
