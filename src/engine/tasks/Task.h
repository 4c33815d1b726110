#pragma once

// Asynchronous work as coroutines that resume on the main thread. This header brings in all that a coroutine needs.
//
// A task starts eagerly: the call runs until its first real wait, and awaiting a finished task never yields. When a
// task ends on the main thread its awaiters go on at once, inside the call that ended it; when it ends elsewhere they
// go on at the start of the next frame. Throwing OperationCanceledException ends a task as cancelled.
//
// Lifetimes: take arguments by value, and make no coroutine of a capturing lambda. A member coroutine of an object
// that derives from std::enable_shared_from_this keeps that object's memory alive until it ends. When the game ends,
// coroutines that still wait are destroyed without being resumed.

#include <type_traits>
#include <utility>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/TaskState.h"

namespace kestrel::engine {

/// A handle on running or finished work. Copies share the outcome, and any number of them may be awaited.
/// A default-made task counts as finished; it has no result.
template <class T = void>
class [[nodiscard]] Task {
public:
    using ResultType = T;

    class promise_type : public TaskResultPromise<T> {
    public:
        promise_type() : TaskResultPromise<T>(std::make_shared<TaskState<T>>()) {}

        template <class Owner, class... Args>
            requires requires(Owner& owner) { owner.weak_from_this().lock(); }
        explicit promise_type(Owner& owner, Args&...) : promise_type() {
            this->_owner = owner.weak_from_this().lock();
        }

        Task get_return_object() { return Task(std::static_pointer_cast<TaskState<T>>(this->_state)); }
    };

    /// Waits for the end of a task without looking at how it ended.
    struct EndAwaiter {
        Task Awaited;

        bool await_ready() const { return Awaited.IsDone(); }
        template <class Promise>
        bool await_suspend(std::coroutine_handle<Promise> coroutine) const {
            const auto state = Awaited._state;
            return state->Park(coroutine, coroutine.promise().Serial());
        }
        void await_resume() const {}
    };

    struct ResultAwaiter : EndAwaiter {
        T await_resume() const { return this->Awaited.Result(); }
    };

    Task() = default;
    explicit Task(std::shared_ptr<TaskState<T>> state) : _state(std::move(state)) {}

    /// False for a default-made task.
    [[nodiscard]] bool IsValid() const { return _state != nullptr; }
    [[nodiscard]] TaskStatus Status() const { return _state ? _state->Status() : TaskStatus::Completed; }
    /// Finished in any way.
    [[nodiscard]] bool IsDone() const { return Status() != TaskStatus::Running; }
    [[nodiscard]] bool Succeeded() const { return Status() == TaskStatus::Completed; }
    [[nodiscard]] bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    [[nodiscard]] bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    /// What a faulted or cancelled task threw, else null. A failure read here is not logged as unobserved.
    std::exception_ptr Error() const { return _state ? _state->ObserveError() : nullptr; }

    /// The result of a finished task, or its exception thrown again. Never blocks: it throws for a running task.
    /// A result that cannot be copied is moved out, so only the first reader gets it.
    T Result() const {
        if (_state) {
            _state->RequireSuccess();
        }
        if constexpr (!std::is_void_v<T>) {
            if (!_state) {
                ThrowEmptyTask();
            }
            if constexpr (std::is_copy_constructible_v<T>) {
                return *_state->Value;
            } else {
                return std::move(*_state->Value);
            }
        }
    }

    /// Lets the task run on unawaited. A failure is logged; a cancellation is not.
    void Forget() const {
        if (_state) {
            _state->WhenFinished([state = _state.get()] { state->LogUnobservedFailure(); });
        }
    }

    /// Calls back on whichever thread finishes the task, or at once if it is finished. The callback must not throw.
    void WhenDone(std::function<void()> callback) const {
        if (_state) {
            _state->WhenFinished(std::move(callback));
        } else {
            callback();
        }
    }

    /// `co_await task.Done()` waits for the end and throws nothing.
    [[nodiscard]] EndAwaiter Done() const { return {*this}; }

    ResultAwaiter operator co_await() const { return {{*this}}; }

private:
    std::shared_ptr<TaskState<T>> _state;
};

/// A task that is finished by hand, from any thread. The first outcome wins. Copies share the one task.
template <class T = void>
class TaskCompletionSource {
public:
    [[nodiscard]] Task<T> GetTask() const { return Task<T>(_state); }

    bool TrySetResult() const
        requires std::is_void_v<T>
    {
        return TrySetException(nullptr);
    }

    template <class Value = T>
        requires(!std::is_void_v<T>)
    bool TrySetResult(Value&& value) const {
        // An awaiter may destroy this source.
        const auto state = _state;
        if (!state->Claim()) {
            return false;
        }
        state->Value.emplace(std::forward<Value>(value));
        state->Finish(nullptr);
        return true;
    }

    bool TrySetException(std::exception_ptr error) const {
        const auto state = _state;
        if (!state->Claim()) {
            return false;
        }
        state->Finish(std::move(error));
        return true;
    }

    template <std::derived_from<std::exception> Error>
    bool TrySetException(Error error) const {
        return TrySetException(std::make_exception_ptr(std::move(error)));
    }

    bool TrySetCanceled() const { return TrySetException(MakeCancellationError()); }

private:
    std::shared_ptr<TaskState<T>> _state = std::make_shared<TaskState<T>>();
};

inline Task<> CompletedTask() {
    return {};
}

template <class T>
Task<T> TaskFromResult(T value) {
    const TaskCompletionSource<T> source;
    source.TrySetResult(std::move(value));
    return source.GetTask();
}

/// Takes an exception object or a std::exception_ptr.
template <class T = void, class Error>
Task<T> TaskFromException(Error error) {
    const TaskCompletionSource<T> source;
    source.TrySetException(std::move(error));
    return source.GetTask();
}

template <class T = void>
Task<T> CanceledTask() {
    return TaskFromException<T>(MakeCancellationError());
}

// Waits. Each looks at its token at the call and then once a frame.

/// Goes on at the scheduler's next turn, never inline.
Task<> Yield(CancellationToken token = {});
/// Goes on in the frame after this one.
Task<> NextFrame(CancellationToken token = {});
/// Asks once a frame, beginning with the scheduler's next turn. What the condition throws fails the task.
Task<> WaitUntil(std::function<bool()> condition, CancellationToken token = {});
/// Real time: goes on while the game is paused.
Task<> Delay(TimeSpan delay, CancellationToken token = {});
/// Game time: follows the time scale.
Task<> DelayScaled(TimeSpan delay, CancellationToken token = {});

/// Waits for every task, then fails as the first failed one in the list did (a fault before a cancellation).
Task<> WhenAll(std::vector<Task<>> tasks);

/// As above, giving the results in the order of the list.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks);

/// The same task without its result.
template <class T>
Task<> WithoutResult(Task<T> task) {
    co_await task.Done();
    if (const auto error = task.Error()) {
        std::rethrow_exception(error);
    }
}

/// For tasks of mixed types; read the results from the tasks afterwards.
template <class... T>
Task<> WhenAll(Task<T>... tasks) {
    return WhenAll(std::vector<Task<>>{WithoutResult(std::move(tasks))...});
}

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<Task<>> ends;
    for (const Task<T>& task : tasks) {
        ends.push_back(WithoutResult(task));
    }
    co_await WhenAll(std::move(ends));
    std::vector<T> results;
    for (const Task<T>& task : tasks) {
        results.push_back(task.Result());
    }
    co_return results;
}

/// The index of the first task to end in any way. It never fails: await or inspect that task for its outcome.
template <class T>
Task<int> WhenAny(const std::vector<Task<T>>& tasks) {
    const TaskCompletionSource<int> first;
    for (int index = 0; const Task<T>& task : tasks) {
        task.WhenDone([first, position = index++] { first.TrySetResult(position); });
    }
    return first.GetTask();
}

template <class... T>
Task<int> WhenAny(const Task<T>&... tasks) {
    const TaskCompletionSource<int> first;
    int index = 0;
    (tasks.WhenDone([first, position = index++] { first.TrySetResult(position); }), ...);
    return first.GetTask();
}

/// Ends as the task does, or as cancelled as soon as the token is. The task itself runs on.
template <class T>
Task<T> WithCancellation(Task<T> task, CancellationToken token) {
    const TaskCompletionSource<> stop;
    const auto registration = token.Register([stop] { stop.TrySetResult(); });
    if (co_await WhenAny(task, stop.GetTask()) == 1) {
        throw OperationCanceledException();
    }
    co_return task.Result();
}

[[nodiscard]] bool IsMainThread();

/// From any thread: runs the action on the main thread at the scheduler's next turn. What it throws is logged.
void PostToMainThread(std::function<void()> action);

/// Runs `work` on the worker thread, then `done` on the main thread. Prefer RunOnWorker.
void QueueWork(std::function<void()> work, std::function<void()> done);

namespace detail {

/// A plain function run off the main thread, whose task ends on the main thread with what it gave or threw. It is
/// shared by the call and by the end, so that what the function captured dies on the main thread.
template <class T, class Work>
struct OffMainThread {
    explicit OffMainThread(Work work) : Function(std::move(work)) {}

    template <class... Arguments>
    void Run(const Arguments&... arguments) {
        try {
            if constexpr (std::is_void_v<T>) {
                Function(arguments...);
            } else {
                State->Value.emplace(Function(arguments...));
            }
        } catch (...) {
            Error = std::current_exception();
        }
    }
    void Finish() { State->Finish(std::move(Error)); }

    Work Function;
    std::exception_ptr Error;
    const std::shared_ptr<TaskState<T>> State = std::make_shared<TaskState<T>>();
};

} // namespace detail

/// Runs a plain function (no coroutine) on the worker thread; the task ends on the main thread on a later turn.
/// Jobs run one at a time in the order given, so none may wait for the main thread or the network. A token that is
/// cancelled before the job starts cancels it; started work is not interrupted. Queued jobs still run at quitting.
template <class Work>
Task<std::invoke_result_t<Work&>> RunOnWorker(Work work, CancellationToken token = {}) {
    using T = std::invoke_result_t<Work&>;
    if (token.IsCancellationRequested()) {
        return CanceledTask<T>();
    }
    auto unlessCancelled = [work = std::move(work), token]() mutable {
        token.ThrowIfCancellationRequested();
        return work();
    };
    const auto job = std::make_shared<detail::OffMainThread<T, decltype(unlessCancelled)>>(std::move(unlessCancelled));
    QueueWork([job] { job->Run(); }, [job] { job->Finish(); });
    return Task<T>(job->State);
}

/// Runs `work` on a thread of its own, then `done` on the main thread. Prefer RunOnThreadOfItsOwn.
void StartThreadOfItsOwn(std::function<void(const CancellationToken&)> work, std::function<void()> done,
                         OwnThread waited = OwnThread::Waited);

/// Runs a plain function that waits long on something outside the game, such as a process, on a thread of its own, so
/// that it holds up neither the worker's jobs nor the frames; the task ends on the main thread on a later turn. The
/// function is given a token that quitting cancels, and quitting waits for it: it must end soon once that is cancelled.
/// `OwnThread::BesidePlay` is for work whose end nothing in the game waits for, such as a proof for a later start: even
/// a deterministic game plays on beside it.
template <class Work>
Task<std::invoke_result_t<Work&, const CancellationToken&>> RunOnThreadOfItsOwn(Work work,
                                                                                OwnThread waited = OwnThread::Waited) {
    using T = std::invoke_result_t<Work&, const CancellationToken&>;
    const auto job = std::make_shared<detail::OffMainThread<T, Work>>(std::move(work));
    StartThreadOfItsOwn([job](const CancellationToken& quitting) { job->Run(quitting); }, [job] { job->Finish(); },
                        waited);
    return Task<T>(job->State);
}

} // namespace kestrel::engine
