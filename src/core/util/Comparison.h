/*
 * Applies a comparison chosen at run time, as a value of Operation, to two numbers of one type.
 */
#pragma once

#include <boost/describe.hpp>

namespace kestrel::core {

enum class Operation { Equal, More, Less, MoreOrEqual, LessOrEqual, NotEqual };
// Repeats the enumerators by hand: one added above but not here stays invisible to Boost.Describe.
BOOST_DESCRIBE_ENUM(Operation, Equal, More, Less, MoreOrEqual, LessOrEqual, NotEqual)

struct ComparsionUtilities {
    /// False for a code that names no operation.
    template <class Number>
    [[nodiscard]] static constexpr bool Compare(Number a, Number b, Operation operation) {
        switch (operation) {
        case Operation::Equal:
            return a == b;
        case Operation::More:
            return a > b;
        case Operation::Less:
            return a < b;
        case Operation::MoreOrEqual:
            return a >= b;
        case Operation::LessOrEqual:
            return a <= b;
        case Operation::NotEqual:
            // With floating-point numbers, a NaN on either side makes this the one operation that
            // holds.
            return a != b;
        }
        return false;
    }
};

} // namespace kestrel::core
