#pragma once

#include "engine/base/Math.h"

#include <fmt/format.h>

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace kestrel::engine {

class Cost;

/// A stored count: coins, keys, runs, levels, the counters of a run. It holds a 32-bit whole number and reads as one,
/// but its only arithmetic is that of SaturatingSum and its kin, so that `++`, `+=`, `-` and `*` stop at the ends of
/// `int` rather than wrap past them. Only an `int` becomes a count unseen: a wider number or a real one does not
/// build: a wider one goes through `Count::Of`, and a real one through TruncateToInt or its kin (Math.h), which stop
/// at the ends and count what is not a number as 0.
class Count {
public:
    constexpr Count() = default;
    constexpr Count(int value) : _value(value) {} // NOLINT(google-explicit-constructor): a count reads as a number.
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::same_as<T, int>)
    Count(T) = delete;

    /// A whole number of any width, stopped at the ends of `int`.
    template <std::integral T>
    [[nodiscard]] static constexpr Count Of(T value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? 1 : 0;
        } else if (std::cmp_greater(value, std::numeric_limits<int>::max())) {
            return std::numeric_limits<int>::max();
        } else if (std::cmp_less(value, std::numeric_limits<int>::min())) {
            return std::numeric_limits<int>::min();
        } else {
            return static_cast<int>(value);
        }
    }

    [[nodiscard]] constexpr int Value() const { return _value; }
    constexpr operator int() const { return _value; } // NOLINT(google-explicit-constructor)

    /// Takes what it holds of `cost`, never going below 0, and gives what is left to pay: the one way that a stored
    /// count is spent. A count below 0 pays nothing.
    [[nodiscard]] constexpr Cost Pay(Cost cost);

    constexpr Count& operator+=(Count other) {
        _value = SaturatingSum(_value, other._value);
        return *this;
    }
    constexpr Count& operator-=(Count other) {
        _value = SaturatingDifference(_value, other._value);
        return *this;
    }
    constexpr Count& operator*=(Count other) {
        _value = SaturatingProduct(_value, other._value);
        return *this;
    }
    constexpr Count& operator++() { return *this += 1; }
    constexpr Count& operator--() { return *this -= 1; }
    constexpr Count operator++(int) {
        const Count before = *this;
        ++*this;
        return before;
    }
    constexpr Count operator--(int) {
        const Count before = *this;
        --*this;
        return before;
    }
    constexpr Count operator-() const { return SaturatingDifference(0, _value); }

    // Each pairing of a count and an `int` is spelled out, so that `count + 1` is a count and never the `int` sum.
    friend constexpr Count operator+(Count a, Count b) { return SaturatingSum(a._value, b._value); }
    friend constexpr Count operator+(Count a, int b) { return SaturatingSum(a._value, b); }
    friend constexpr Count operator+(int a, Count b) { return SaturatingSum(a, b._value); }
    friend constexpr Count operator-(Count a, Count b) { return SaturatingDifference(a._value, b._value); }
    friend constexpr Count operator-(Count a, int b) { return SaturatingDifference(a._value, b); }
    friend constexpr Count operator-(int a, Count b) { return SaturatingDifference(a, b._value); }
    friend constexpr Count operator*(Count a, Count b) { return SaturatingProduct(a._value, b._value); }
    friend constexpr Count operator*(Count a, int b) { return SaturatingProduct(a._value, b); }
    friend constexpr Count operator*(int a, Count b) { return SaturatingProduct(a, b._value); }

private:
    int _value = 0;
};

static_assert(sizeof(Count) == sizeof(int));

/// An amount that can be paid: a count that is never below 0. A literal below 0 does not build, and any other amount
/// becomes a cost only through `Of`, which refuses one below 0, so a price below 0 cannot reach a payment.
class Cost {
public:
    consteval Cost(int literal) : _amount(literal) { // NOLINT(google-explicit-constructor): `Cost price = 3`.
        if (literal < 0) {
            throw "a cost is never below 0"; // Stops the build: no cost below 0 is ever made.
        }
    }

    /// The cost of `amount`, or none when it is below 0.
    [[nodiscard]] static constexpr std::optional<Cost> Of(Count amount) {
        if (amount < 0) {
            return std::nullopt;
        }
        return Cost(amount, Checked{});
    }

    [[nodiscard]] constexpr Count Amount() const { return _amount; }
    [[nodiscard]] constexpr bool Paid() const { return _amount == 0; }
    friend constexpr bool operator==(Cost, Cost) = default;

private:
    friend class Count;
    struct Checked {};
    constexpr Cost(Count amount, Checked) : _amount(amount) {}

    Count _amount;
};

constexpr Cost Count::Pay(Cost cost) {
    const int taken = _value <= 0 ? 0 : std::min(_value, cost._amount.Value());
    _value -= taken;
    return Cost(cost._amount - taken, Cost::Checked{});
}

} // namespace kestrel::engine

template <>
struct fmt::formatter<kestrel::engine::Cost> : fmt::formatter<int> {
    auto format(kestrel::engine::Cost cost, format_context& context) const {
        return fmt::formatter<int>::format(cost.Amount().Value(), context);
    }
};

template <>
struct fmt::formatter<kestrel::engine::Count> : fmt::formatter<int> {
    auto format(kestrel::engine::Count count, format_context& context) const {
        return fmt::formatter<int>::format(count.Value(), context);
    }
};
