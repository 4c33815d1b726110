#pragma once

#include "engine/tasks/Task.h"

#include <optional>

namespace kestrel::ui {

/// The one question that a screen has open.
template <class T>
class PendingAnswer {
public:
    [[nodiscard]] bool IsOpen() const { return _source.has_value(); }

    /// Cancels the question that is open.
    Task<T> Ask() {
        const TaskCompletionSource<T> next;
        if (const auto previous = std::exchange(_source, next)) {
            previous->TrySetCanceled();
        }
        return next.GetTask();
    }

    /// Whoever waits goes on inside this call, and may ask again or unload the screen, so close the screen first.
    void Give(T answer) {
        if (const auto source = std::exchange(_source, std::nullopt)) {
            source->TrySetResult(std::move(answer));
        }
    }

private:
    std::optional<TaskCompletionSource<T>> _source;
};

} // namespace kestrel::ui
