#pragma once

// What stands behind Task and TaskCompletionSource. Game code has no use for it.

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kestrel::engine {

enum class TaskStatus { Running, Completed, Faulted, Canceled };

/// The outcome of one task and the list of those who wait for it. Safe on any thread.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    /// Logs a failure that nobody has looked at.
    ~TaskStateBase();

    [[nodiscard]] TaskStatus Status() const { return _status; }

    /// True for the first caller only, who must then call Finish.
    [[nodiscard]] bool Claim() { return !_claimed.exchange(true); }

    /// Publishes the outcome (success when there is no error) and runs the listeners.
    void Finish(std::exception_ptr error);

    /// The listener runs on the thread that finishes the task, or at once if it is finished.
    void WhenFinished(std::function<void()> listener);

    /// Parks the coroutine with the game's scheduler until this task ends. False when it has ended already.
    [[nodiscard]] bool Park(std::coroutine_handle<> coroutine, std::uint64_t serial);

    /// The error of a finished task, which from then on counts as seen.
    std::exception_ptr ObserveError();

    /// Throws the error of a failed task, and InvalidOperationException for one that still runs.
    void RequireSuccess();

    void LogUnobservedFailure();

private:
    std::mutex _mutex;
    std::atomic<TaskStatus> _status = TaskStatus::Running;
    std::atomic<bool> _claimed = false;
    std::atomic<bool> _observed = false;
    std::exception_ptr _error;
    std::vector<std::function<void()>> _listeners;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> Value;
};

template <>
class TaskState<void> : public TaskStateBase {};

/// The part of a coroutine's promise that does not depend on its result type.
class TaskPromiseBase {
public:
    /// Destroys the finished coroutine, and only then lets its awaiters go on.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> coroutine) const noexcept {
            coroutine.promise().End(coroutine);
        }
        void await_resume() const noexcept {}
    };

    explicit TaskPromiseBase(std::shared_ptr<TaskStateBase> state);

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { _error = std::current_exception(); }

    /// Grows with every coroutine started.
    [[nodiscard]] std::uint64_t Serial() const { return _serial; }

    void End(std::coroutine_handle<> self) noexcept;

protected:
    std::shared_ptr<TaskStateBase> _state;
    std::shared_ptr<const void> _owner;

private:
    std::exception_ptr _error;
    std::uint64_t _serial;
};

template <class T>
class TaskResultPromise : public TaskPromiseBase {
public:
    using TaskPromiseBase::TaskPromiseBase;
    void return_value(T value) { static_cast<TaskState<T>&>(*_state).Value.emplace(std::move(value)); }
};

template <>
class TaskResultPromise<void> : public TaskPromiseBase {
public:
    using TaskPromiseBase::TaskPromiseBase;
    void return_void() const {}
};

[[noreturn]] void ThrowEmptyTask();
[[nodiscard]] std::exception_ptr MakeCancellationError();

} // namespace kestrel::engine
