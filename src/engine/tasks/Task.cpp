/*
 * Builds the timed waits on WaitUntil, which has the scheduler ask a condition until it is true,
 * throws or the token is cancelled. WhenAll joins tasks, and the remaining functions pass work on
 * to the game's scheduler or runtime.
 */
#include "engine/tasks/Task.h"

#include "engine/base/FrameLoop.h"
#include "engine/base/Runtime.h"
#include "engine/tasks/TaskScheduler.h"

namespace kestrel::engine {

Task<> WaitUntil(std::function<bool()> condition, CancellationToken token) {
    if (token.IsCancellationRequested()) {
        return CanceledTask();
    }
    const TaskCompletionSource<> source;
    PerGame<TaskScheduler>().Poll([source, condition = std::move(condition), token = std::move(token)] {
        std::exception_ptr error;
        try {
            token.ThrowIfCancellationRequested();
            if (!condition()) {
                return false;
            }
        } catch (...) {
            error = std::current_exception();
        }
        // The error is still null when the condition came true, and finishing with null means
        // success. A cancellation arrives here as the exception that the token threw.
        source.TrySetException(error);
        return true;
    });
    return source.GetTask();
}

Task<> Yield(CancellationToken token) {
    return WaitUntil([] { return true; }, std::move(token));
}

Task<> NextFrame(CancellationToken token) {
    return WaitUntil([frame = PerGame<FrameTime>().Frame] { return PerGame<FrameTime>().Frame != frame; },
                     std::move(token));
}

Task<> Delay(TimeSpan delay, CancellationToken token) {
    const double due = RealSeconds() + delay.TotalSeconds();
    return WaitUntil([due] { return RealSeconds() >= due; }, std::move(token));
}

Task<> DelayScaled(TimeSpan delay, CancellationToken token) {
    // A turn may have several rounds; each frame's time counts once, and the frame in which the wait began not at all.
    return WaitUntil(
        [left = delay.TotalSeconds(), counted = PerGame<FrameTime>().Frame]() mutable {
            const FrameTime& time = PerGame<FrameTime>();
            if (time.Frame == counted) {
                return false;
            }
            // With 0.05 seconds left and frames of 0.02, the rest goes 0.03, 0.01, -0.01, and the
            // wait ends in the third frame counted.
            counted = time.Frame;
            return (left -= time.Delta) <= 0;
        },
        std::move(token));
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr fault;
    std::exception_ptr cancellation;
    for (const Task<>& task : tasks) {
        // Done does not throw, so a failed task does not keep the later ones from being waited
        // for.
        co_await task.Done();
        std::exception_ptr& first = task.IsCanceled() ? cancellation : fault;
        // Error is read even when an earlier one is kept, because reading it stops the failure
        // from being logged as unobserved. A task that succeeded gives null and leaves `fault` as
        // it was.
        if (const auto error = task.Error(); !first) {
            first = error;
        }
    }
    if (fault || cancellation) {
        std::rethrow_exception(fault ? fault : cancellation);
    }
}

bool IsMainThread() {
    return Runtime::Current().IsMainThread();
}

void PostToMainThread(std::function<void()> action) {
    PerGame<TaskScheduler>().Post(std::move(action));
}

void QueueWork(std::function<void()> work, std::function<void()> done) {
    PerGame<TaskScheduler>().QueueWork(std::move(work), std::move(done));
}

void StartThreadOfItsOwn(std::function<void(const CancellationToken&)> work, std::function<void()> done,
                         OwnThread waited) {
    PerGame<TaskScheduler>().RunOnThreadOfItsOwn(std::move(work), std::move(done), waited);
}

} // namespace kestrel::engine
