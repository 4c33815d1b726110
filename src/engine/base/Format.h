#pragma once

#include <boost/describe/enum_to_string.hpp>

#include <array>
#include <concepts>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// Composite formatting with patterns that are known only at run time, such as those of the string tables.
//
//   Format("{0} of {1:N0}", 3, 12500)  ->  "3 of 12,500"
//
// An item is {index[,width][:style]}, and "{{" and "}}" are braces. Number styles are N, F, D and X with an optional
// digit count, and pictures such as "000", "0.0" and "0.##"; they round halves away from zero. Without a style, a float
// prints as the shortest text that reads back, a bool as "True" or "False", an enumeration by name, an empty optional
// as nothing, and anything else through its ToString().

namespace kestrel::engine {

/// One argument of `Format`, with its type erased.
class FormatArgument {
public:
    template <class T>
    FormatArgument(const T& value) : _value(Erase(value)) {}

    [[nodiscard]] std::string ToString(std::string_view style = {}) const;

private:
    using Value = std::variant<std::string, int64_t, uint64_t, float, double>;

    template <class T>
    static Value Erase(const T& value) {
        if constexpr (std::same_as<T, bool>) {
            return std::string(value ? "True" : "False");
        } else if constexpr (std::same_as<T, char>) {
            return std::string(1, value);
        } else if constexpr (std::signed_integral<T>) {
            return int64_t{value};
        } else if constexpr (std::unsigned_integral<T>) {
            return uint64_t{value};
        } else if constexpr (std::floating_point<T>) {
            return value;
        } else if constexpr (requires {
                                 { value.Value() } -> std::same_as<int>;
                             }) {
            return int64_t{value.Value()}; // A count.
        } else if constexpr (std::is_enum_v<T>) {
            if constexpr (boost::describe::has_describe_enumerators<T>::value) {
                if (const char* name = boost::describe::enum_to_string(value, nullptr)) {
                    return std::string(name);
                }
            }
            return static_cast<int64_t>(value);
        } else if constexpr (std::convertible_to<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (requires { value.ToString(); }) {
            return std::string(value.ToString());
        } else if constexpr (std::derived_from<T, std::exception>) {
            return std::string(value.what());
        } else if constexpr (requires { value.generic_string(); }) {
            return value.generic_string();
        } else if constexpr (requires { value.has_value(); }) {
            return value.has_value() ? Erase(*value) : Value();
        } else {
            static_assert(sizeof(T) == 0, "Give the type a ToString() to format it");
        }
    }

    Value _value;
};

/// Throws FormatException for a malformed pattern or an index without an argument.
[[nodiscard]] std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments);

template <class... Arguments>
[[nodiscard]] std::string Format(std::string_view pattern, const Arguments&... values) {
    const std::array<FormatArgument, sizeof...(Arguments)> arguments{FormatArgument(values)...};
    return FormatList(pattern, arguments);
}

/// One value in one style: `ToText(1234, "N0")`, `ToText(1.5f)`.
template <class T>
[[nodiscard]] std::string ToText(const T& value, std::string_view style = {}) {
    return FormatArgument(value).ToString(style);
}

/// Sets the separators of the N style to those of the device's culture; "," and "." until then.
void SetNumberSeparators(std::string group, std::string decimal);

} // namespace kestrel::engine
