#pragma once

#include "engine/base/WorkScope.h"
#include "engine/tasks/Task.h"

#include <optional>

namespace kestrel::ui {

/// The one question that a screen has open. While it is open, the work that asked it waits for the player, and its
/// deadline stands still (see WorkScope).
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
        _wait.reset();
        _wait = std::make_shared<WorkScope::PlayerWait>();
        return next.GetTask();
    }

    /// Whoever waits goes on inside this call, and may ask again or unload the screen, so close the screen first.
    void Give(T answer) {
        _wait.reset();
        if (const auto source = std::exchange(_source, std::nullopt)) {
            source->TrySetResult(std::move(answer));
        }
    }

private:
    std::optional<TaskCompletionSource<T>> _source;
    std::shared_ptr<WorkScope::PlayerWait> _wait;
};

} // namespace kestrel::ui
