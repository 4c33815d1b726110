#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrel::debug {

/// How the debug menu reads and writes typed values: the same on every machine, whatever the device's language, with
/// "." as the decimal point and no group separators. Surrounding spaces and a leading "+" are allowed; anything else
/// that is not part of the number makes the text no value (as do numbers out of range, infinities and NaN).
template <class T>
struct DebugValueText;

template <>
struct DebugValueText<int> {
    static std::optional<int> Parse(std::string_view text);
    static std::string Format(int value);
};

template <>
struct DebugValueText<long long> {
    static std::optional<long long> Parse(std::string_view text);
    static std::string Format(long long value);
};

template <>
struct DebugValueText<float> {
    static std::optional<float> Parse(std::string_view text);
    /// The shortest text that reads back as the same float.
    static std::string Format(float value);
};

template <>
struct DebugValueText<double> {
    static std::optional<double> Parse(std::string_view text);
    static std::string Format(double value);
};

template <>
struct DebugValueText<std::string> {
    static std::optional<std::string> Parse(std::string_view text) { return std::string(text); }
    static std::string Format(const std::string& value) { return value; }
};

} // namespace kestrel::debug
