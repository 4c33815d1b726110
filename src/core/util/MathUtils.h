#pragma once

#include <boost/describe.hpp>

namespace kestrel::core {

struct MathUtils {
    enum class Operation { Set, Add, Multiply };
    BOOST_DESCRIBE_NESTED_ENUM(Operation, Set, Add, Multiply)

    /// A code that names no operation leaves `initial` as it is.
    [[nodiscard]] static constexpr float ApplyModifier(float initial, float modifier, Operation operation) {
        switch (operation) {
        case Operation::Set:
            return modifier;
        case Operation::Add:
            return initial + modifier;
        case Operation::Multiply:
            return initial * modifier;
        }
        return initial;
    }
};

} // namespace kestrel::core
