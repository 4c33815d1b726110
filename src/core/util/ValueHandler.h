#pragma once

#include <functional>
#include <type_traits>

#include "engine/tasks/Task.h"

namespace kestrel::core {

/// The hook through which a control hands a new value to whatever it is bound to, and gets the accepted value back.
/// Until something is bound, every value is accepted unchanged.
template <class T>
class ValueHandler {
public:
    std::function<Task<T>(T, CancellationToken)> Handler = [](T value, const CancellationToken&) {
        return TaskFromResult(std::move(value));
    };

    template <std::invocable<T, CancellationToken> Function>
    ValueHandler& Bind(Function func) {
        Handler = std::move(func);
        return *this;
    }

    /// A transform or a plain action. It runs inside the call of Handler, and what it throws escapes from that call.
    template <std::invocable<T> Function>
    ValueHandler& Bind(Function func) {
        Handler = [func = std::move(func)](T value, const CancellationToken&) mutable {
            if constexpr (std::is_void_v<std::invoke_result_t<Function&, T>>) {
                func(value);
                return TaskFromResult(std::move(value));
            } else {
                return TaskFromResult<T>(func(std::move(value)));
            }
        };
        return *this;
    }
};

} // namespace kestrel::core
