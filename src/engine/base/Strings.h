#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Helpers for UTF-8 text. Case and white space are those of ASCII; none of them depends on the locale.
namespace kestrel::engine::Strings {

[[nodiscard]] std::string_view Trim(std::string_view text);
[[nodiscard]] bool IsBlank(std::string_view text);
[[nodiscard]] inline bool IsNullOrEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}
[[nodiscard]] std::string ToLower(std::string_view text);
[[nodiscard]] std::string ToUpper(std::string_view text);
[[nodiscard]] bool EqualsIgnoreCase(std::string_view a, std::string_view b);
[[nodiscard]] inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
/// Replaces every occurrence.
[[nodiscard]] std::string Replace(std::string_view text, std::string_view from, std::string_view to);
/// Empty pieces are kept: "a,,b" has three, and "" has one.
[[nodiscard]] std::vector<std::string> Split(std::string_view text, char separator);

template <class Range>
[[nodiscard]] std::string Join(std::string_view separator, const Range& pieces) {
    std::string text;
    std::string_view between;
    for (const auto& piece : pieces) {
        text.append(between).append(piece);
        between = separator;
    }
    return text;
}

/// The whole text, less surrounding white space, must be the number, and the number must fit.
[[nodiscard]] std::optional<int32_t> TryParseInt(std::string_view text);
[[nodiscard]] std::optional<int64_t> TryParseInt64(std::string_view text);
[[nodiscard]] std::optional<float> TryParseFloat(std::string_view text);
[[nodiscard]] std::optional<double> TryParseDouble(std::string_view text);

constexpr char32_t ReplacementCharacter = 0xFFFD;

/// Decodes the code point at `position` and moves past it. A malformed byte gives `ReplacementCharacter`.
char32_t NextCodePoint(std::string_view text, size_t& position);
void AppendCodePoint(std::string& text, char32_t codePoint);
[[nodiscard]] bool IsValidUtf8(std::string_view text);
[[nodiscard]] std::u16string ToUtf16(std::string_view text);
[[nodiscard]] std::u32string ToUtf32(std::string_view text);
[[nodiscard]] std::string ToUtf8(std::u16string_view text);
[[nodiscard]] std::string ToUtf8(std::u32string_view text);
[[nodiscard]] size_t Utf16Length(std::string_view text);
/// The text of a file's bytes: UTF-16 after such a byte-order mark, otherwise UTF-8. The mark is dropped.
[[nodiscard]] std::string DecodeText(std::string_view bytes);

/// The most characters of a value that a message quotes.
constexpr size_t QuotedLength = 200;
/// A value from outside, as a message quotes it: in quotation marks, and past `QuotedLength` characters cut short and
/// followed by its whole length, as `"abc…" (70000 characters)`, so that no value makes a line of its own size.
[[nodiscard]] std::string Quote(std::string_view value);
/// A whole line of the log kept to `bytes`, with the length that it had where it is cut.
[[nodiscard]] std::string_view CapLine(std::string_view line, size_t bytes, std::string& storage);

} // namespace kestrel::engine::Strings
