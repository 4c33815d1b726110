/*
 * Trims, compares, splits, parses and converts text held as UTF-8 bytes. One strict decoder,
 * TryNextCodePoint, stands under the validity check, the conversions to UTF-16 and UTF-32, and the
 * counting; NextCodePoint wraps it and turns a failure into the replacement character.
 * AppendCodePoint is the way back, and both ToUtf8 overloads and the UTF-16 branch of DecodeText
 * end in it. Nothing here keeps state: callers hand in the position or the storage, and a returned
 * view points into an argument.
 */
#include "engine/base/Strings.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace kestrel::engine::Strings {
namespace {

constexpr std::string_view WhiteSpace = " \t\n\v\f\r";

// Touches only A to Z, so the bytes of multi-byte characters, all 0x80 or above, pass unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsScalarValue(char32_t codePoint) {
    return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

template <class Number>
std::optional<Number> TryParse(std::string_view text) {
    // from_chars takes neither leading white space nor a plus sign, so both go first. "+5" gives
    // 5, while "+-5" keeps its plus and fails instead of being read as -5.
    text = Trim(text);
    if (text.starts_with('+') && !text.starts_with("+-")) {
        text.remove_prefix(1);
    }
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An end short of the text refuses "12a"; the error covers empty text and numbers out of
    // range.
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

// `position` must be less than the size. A failure consumes just the lead byte, so decoding goes
// on at the next one: E2 82 41 gives two failures and then "A".
std::optional<char32_t> TryNextCodePoint(std::string_view text, size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position++]);
    if (lead < 0x80) {
        return lead;
    }
    // 80 to BF only continue a character, C0 and C1 could only begin overlong forms, and F5 and up
    // lie past U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4) {
        return std::nullopt;
    }
    const size_t following = lead >= 0xF0 ? 3 : (lead >= 0xE0 ? 2 : 1);
    if (text.size() - position < following) {
        return std::nullopt;
    }
    // The mask keeps the lead's own bits: 0x1F, 0x0F or 0x07 for one, two or three following
    // bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
    char32_t codePoint = lead & (0x3Fu >> following);
    for (const char c : text.substr(position, following)) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) {
            return std::nullopt;
        }
        codePoint = codePoint << 6 | (byte & 0x3Fu);
    }
    constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms and surrogates: E0 80 80 decodes to 0, below the 0x800 that three
    // bytes must reach.
    if (codePoint < Smallest[following] || !IsScalarValue(codePoint)) {
        return std::nullopt;
    }
    position += following;
    return codePoint;
}

} // namespace

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(WhiteSpace);
    return first == std::string_view::npos ? text.substr(0, 0)
                                           : text.substr(first, text.find_last_not_of(WhiteSpace) - first + 1);
}

bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

std::string ToLower(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), Lower);
    return result;
}

std::string ToUpper(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), Upper);
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, Lower, Lower);
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would be found at 0 each time and loop for ever without the check. What was
    // put in is not searched again: "aa" replaced by "a" in "aaa" gives "aa".
    for (size_t at = text.find(from); !from.empty() && at != std::string_view::npos; at = text.find(from)) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
        pieces.emplace_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    pieces.emplace_back(text);
    return pieces;
}

std::optional<int32_t> TryParseInt(std::string_view text) {
    return TryParse<int32_t>(text);
}

std::optional<int64_t> TryParseInt64(std::string_view text) {
    return TryParse<int64_t>(text);
}

std::optional<float> TryParseFloat(std::string_view text) {
    return TryParse<float>(text);
}

std::optional<double> TryParseDouble(std::string_view text) {
    return TryParse<double>(text);
}

char32_t NextCodePoint(std::string_view text, size_t& position) {
    return TryNextCodePoint(text, position).value_or(ReplacementCharacter);
}

void AppendCodePoint(std::string& text, char32_t codePoint) {
    if (!IsScalarValue(codePoint)) {
        codePoint = ReplacementCharacter;
    }
    constexpr char32_t LeadBits[] = {0, 0xC0, 0xE0, 0xF0};
    // Counts the bytes after the lead: 0x20AC reaches two of the three bounds, so it becomes E2 82
    // AC.
    const int following = (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= 0x10000);
    text += static_cast<char>(LeadBits[following] | codePoint >> (6 * following));
    for (int index = following - 1; index >= 0; --index) {
        text += static_cast<char>(0x80 | (codePoint >> (6 * index) & 0x3F));
    }
}

bool IsValidUtf8(std::string_view text) {
    for (size_t position = 0; position < text.size();) {
        if (!TryNextCodePoint(text, position)) {
            return false;
        }
    }
    return true;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (size_t position = 0; position < text.size();) {
        const char32_t codePoint = NextCodePoint(text, position);
        if (codePoint < 0x10000) {
            units += static_cast<char16_t>(codePoint);
        } else {
            units += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            // 0x10000 has no bits in the low ten, so only the high half needs it subtracted:
            // U+1F600 gives D83D DE00.
            units += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        }
    }
    return units;
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string codePoints;
    for (size_t position = 0; position < text.size();) {
        codePoints += NextCodePoint(text, position);
    }
    return codePoints;
}

std::string ToUtf8(std::u16string_view text) {
    std::string result;
    for (size_t index = 0; index < text.size(); ++index) {
        char32_t codePoint = text[index];
        if ((codePoint & 0xFC00) == 0xD800 && index + 1 < text.size() && (text[index + 1] & 0xFC00) == 0xDC00) {
            codePoint = 0x10000 + ((codePoint & 0x3FF) << 10 | (text[++index] & 0x3FFu));
        }
        // A surrogate without its partner arrives here as it is, and AppendCodePoint replaces it.
        AppendCodePoint(result, codePoint);
    }
    return result;
}

std::string ToUtf8(std::u32string_view text) {
    std::string result;
    for (const char32_t codePoint : text) {
        AppendCodePoint(result, codePoint);
    }
    return result;
}

size_t Utf16Length(std::string_view text) {
    size_t length = 0;
    for (size_t position = 0; position < text.size();) {
        length += NextCodePoint(text, position) < 0x10000 ? 1 : 2;
    }
    return length;
}

std::string Quote(std::string_view value) {
    size_t characters = 0;
    size_t cut = value.size();
    for (size_t position = 0; position < value.size();) {
        NextCodePoint(value, position);
        // Notes the byte offset just after the last character quoted, so that the cut does not
        // split one.
        if (++characters == QuotedLength) {
            cut = position;
        }
    }
    if (characters <= QuotedLength) {
        return fmt::format("\"{}\"", value);
    }
    return fmt::format("\"{}\u2026\" ({} characters)", value.substr(0, cut), characters);
}

// The result views `line` or `storage`, so both must outlive it. `bytes` bounds what is kept of
// the line; the note comes on top.
std::string_view CapLine(std::string_view line, size_t bytes, std::string& storage) {
    if (line.size() <= bytes) {
        return line;
    }
    // Not inside a character.
    size_t cut = bytes;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    storage = fmt::format("{}\u2026 (a line of {} bytes)", line.substr(0, cut), line.size());
    return storage;
}

std::string DecodeText(std::string_view bytes) {
    const bool bigEndian = bytes.starts_with("\xFE\xFF");
    if (!bigEndian && !bytes.starts_with("\xFF\xFE")) {
        return std::string(bytes.substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0));
    }
    std::u16string units;
    // Starts after the mark; an odd last byte is dropped.
    for (size_t index = 2; index + 1 < bytes.size(); index += 2) {
        const auto first = static_cast<unsigned char>(bytes[index]);
        const auto second = static_cast<unsigned char>(bytes[index + 1]);
        units += static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    return ToUtf8(units);
}

} // namespace kestrel::engine::Strings
