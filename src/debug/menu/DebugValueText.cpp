/*
 * Converts numbers to and from text with the charconv functions, which ignore the locale. Parsing
 * trims the text, converts it and accepts it only if all of it was used; the public
 * specialisations just forward to the two templates here.
 */
#include "debug/menu/DebugValueText.h"

#include <charconv>
#include <cmath>

namespace kestrel::debug {
namespace {

// Returns a view into the caller's text, so it is valid only as long as that text.
std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    // `from_chars` rejects a leading "+", so one is dropped. The check of the next character keeps
    // "+-5" from being read as -5, and a lone "+" stays and fails later.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    if (text.empty()) {
        return std::nullopt;
    }
    T value{};
    const char* end = text.data() + text.size();
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<T>) {
        result = std::from_chars(text.data(), end, value, std::chars_format::general);
    } else {
        result = std::from_chars(text.data(), end, value);
    }
    // "1,5" read as a float stops at the comma and is refused, not cut to 1; 3000000000 read as an
    // int sets the error code.
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<T>) {
        // `from_chars` accepts "inf" and "nan" as floating-point text, so they are refused here.
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return value;
}

template <class T>
std::string FormatNumber(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // `to_chars` writes no terminating null, so the end pointer sets the length.
    return {buffer, result.ptr};
}

} // namespace

std::optional<int> DebugValueText<int>::Parse(std::string_view text) {
    return ParseNumber<int>(text);
}
std::string DebugValueText<int>::Format(int value) {
    return FormatNumber(value);
}
std::optional<long long> DebugValueText<long long>::Parse(std::string_view text) {
    return ParseNumber<long long>(text);
}
std::string DebugValueText<long long>::Format(long long value) {
    return FormatNumber(value);
}
std::optional<float> DebugValueText<float>::Parse(std::string_view text) {
    return ParseNumber<float>(text);
}
std::string DebugValueText<float>::Format(float value) {
    return FormatNumber(value);
}
std::optional<double> DebugValueText<double>::Parse(std::string_view text) {
    return ParseNumber<double>(text);
}
std::string DebugValueText<double>::Format(double value) {
    return FormatNumber(value);
}

} // namespace kestrel::debug
