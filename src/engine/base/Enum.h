/*
 * Turns enumerations described through Boost.Describe into text and back. Enumerators builds one
 * constant table per enumeration, which EnumName searches by value and ParseEnum by name; the fmt
 * formatter at the end prints through EnumName. The flag helpers stand apart from that table and
 * work on the integer values alone.
 */
#pragma once

#include "engine/base/Namespaces.h"

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <fmt/format.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrel::engine {

/// An enumeration with BOOST_DESCRIBE_ENUM (or BOOST_DESCRIBE_NESTED_ENUM inside a class). It formats by name.
template <class E>
concept DescribedEnum = boost::describe::has_describe_enumerators<E>::value;

// The value is widened to long long so that one plain type serves enumerations of different
// underlying types.
struct Enumerator {
    std::string_view Name;
    long long Value;
};

template <DescribedEnum E>
[[nodiscard]] std::span<const Enumerator> Enumerators() {
    // Static, since the returned span points into it. The description is a list of types, so the
    // lambda deduces them as a pack and expands it into an array; an enumeration without
    // enumerators would not compile, as the array's type is deduced from its elements.
    static constexpr auto All = []<template <class...> class List, class... D>(List<D...>) {
        return std::array{Enumerator{D::name, static_cast<long long>(D::value)}...};
    }(boost::describe::describe_enumerators<E>());
    return All;
}

/// The enumerator's name, or its number when it has none.
template <DescribedEnum E>
[[nodiscard]] std::string EnumName(E value) {
    // The first match wins when enumerators share a value. A combination of flags without a name
    // of its own gives a number: 1 | 2 gives "3".
    for (const Enumerator& known : Enumerators<E>()) {
        if (known.Value == static_cast<long long>(value)) {
            return std::string(known.Name);
        }
    }
    return std::to_string(static_cast<long long>(value));
}

// The match is exact, case included, and the numbers that EnumName falls back to are not read
// back.
template <DescribedEnum E>
[[nodiscard]] std::optional<E> ParseEnum(std::string_view name) {
    for (const Enumerator& known : Enumerators<E>()) {
        if (known.Name == name) {
            return static_cast<E>(known.Value);
        }
    }
    return std::nullopt;
}

/// Whether `flags` holds any bit of `wanted`.
template <class E>
[[nodiscard]] constexpr bool HasAnyFlag(E flags, E wanted) {
    // One shared bit is enough: 6 and 3 share 2, so the answer is true. An empty `wanted` gives
    // false.
    return (static_cast<long long>(flags) & static_cast<long long>(wanted)) != 0;
}

/// Gives an enumeration of bit flags its operators. Content writes such a value as a list of names.
#define KESTREL_FLAGS(E)                                                                                               \
    [[maybe_unused]] constexpr E operator|(E a, E b) {                                                                 \
        return E(static_cast<int>(a) | static_cast<int>(b));                                                           \
    }                                                                                                                  \
    [[maybe_unused]] constexpr E operator&(E a, E b) {                                                                 \
        return E(static_cast<int>(a) & static_cast<int>(b));                                                           \
    }                                                                                                                  \
    [[maybe_unused]] constexpr E operator~(E a) {                                                                      \
        return E(~static_cast<int>(a));                                                                                \
    }                                                                                                                  \
    [[maybe_unused]] constexpr E& operator|=(E& a, E b) {                                                              \
        return a = a | b;                                                                                              \
    }                                                                                                                  \
    [[maybe_unused]] constexpr E& operator&=(E& a, E b) {                                                              \
        return a = a & b;                                                                                              \
    }

} // namespace kestrel::engine

// Inheriting the string_view formatter keeps its parsing, so width and alignment work on names:
// {:>8} pads on the left.
template <kestrel::engine::DescribedEnum E>
struct fmt::formatter<E> : fmt::formatter<std::string_view> {
    auto format(E value, fmt::format_context& context) const {
        return fmt::formatter<std::string_view>::format(kestrel::engine::EnumName(value), context);
    }
};
