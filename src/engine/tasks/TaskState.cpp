/*
 * Carries a task's outcome from the coroutine that produces it to those who wait. End tears the
 * coroutine down and calls Finish, which stores error and status under the mutex and then runs the
 * listeners, among them the resume calls that Park got from the scheduler.
 */
#include "engine/tasks/TaskState.h"

#include "engine/base/EngineLog.h"
#include "engine/base/Runtime.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/TaskScheduler.h"

namespace kestrel::engine {
namespace {

TaskStatus StatusOf(const std::exception_ptr& error) {
    if (!error) {
        return TaskStatus::Completed;
    }
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return TaskStatus::Canceled;
    } catch (...) {
        return TaskStatus::Faulted;
    }
}

// Serials rise in the order of starting, which is how the scheduler can destroy parked coroutines
// youngest first.
std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> last = 0;
    return ++last;
}

} // namespace

TaskStateBase::~TaskStateBase() {
    LogUnobservedFailure();
}

void TaskStateBase::Finish(std::exception_ptr error) {
    const TaskStatus status = StatusOf(error);
    std::vector<std::function<void()>> listeners;
    {
        const std::lock_guard lock(_mutex);
        _error = std::move(error);
        // Set after the error, because ObserveError reads without the mutex: a status other than
        // Running must mean that the error is in place.
        _status = status;
        listeners.swap(_listeners);
    }
    // Run outside the mutex, so that a listener may call WhenFinished or Park on this state
    // without a deadlock.
    for (const auto& listener : listeners) {
        listener();
    }
}

void TaskStateBase::WhenFinished(std::function<void()> listener) {
    {
        const std::lock_guard lock(_mutex);
        if (_status == TaskStatus::Running) {
            _listeners.push_back(std::move(listener));
            return;
        }
    }
    listener();
}

bool TaskStateBase::Park(std::coroutine_handle<> coroutine, std::uint64_t serial) {
    TaskScheduler& scheduler = PerGame<TaskScheduler>();
    // Held across the check and the push. Otherwise Finish could take the list in between, and the
    // coroutine would never resume.
    const std::lock_guard lock(_mutex);
    if (_status != TaskStatus::Running) {
        return false;
    }
    _listeners.push_back(scheduler.Park(coroutine, serial));
    return true;
}

std::exception_ptr TaskStateBase::ObserveError() {
    if (_status == TaskStatus::Running) {
        return nullptr;
    }
    _observed = true;
    return _error;
}

void TaskStateBase::RequireSuccess() {
    if (_status == TaskStatus::Running) {
        throw InvalidOperationException("The task has not finished.");
    }
    if (const auto error = ObserveError()) {
        std::rethrow_exception(error);
    }
}

void TaskStateBase::LogUnobservedFailure() {
    // Cancellation is not logged, and the exchange keeps a failure from being logged twice.
    if (_status == TaskStatus::Faulted && !_observed.exchange(true)) {
        LogFailure([this] { std::rethrow_exception(_error); });
    }
}

TaskPromiseBase::TaskPromiseBase(std::shared_ptr<TaskStateBase> state)
    : _state(std::move(state)), _serial(NextSerial()) {}

void TaskPromiseBase::End(std::coroutine_handle<> self) noexcept {
    // Moved into locals because destroy() ends this promise along with the coroutine's frame.
    const auto state = std::move(_state);
    auto error = std::move(_error);
    // The coroutine's arguments may point into their owner, so it goes after them.
    auto owner = std::move(_owner);
    self.destroy();
    owner.reset();
    state->Finish(std::move(error));
}

void ThrowEmptyTask() {
    throw InvalidOperationException("The task was never started.");
}

std::exception_ptr MakeCancellationError() {
    return std::make_exception_ptr(OperationCanceledException());
}

} // namespace kestrel::engine
