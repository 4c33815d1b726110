#pragma once

#include <deque>

#include "engine/tasks/Task.h"

namespace kestrel::engine {

/// Lets a limited number of tasks through at a time, first come first served. For the main thread.
class AsyncSemaphore {
public:
    /// Gives its place back when it dies, also after the semaphore has.
    using Permit = std::unique_ptr<void, std::function<void(void*)>>;

    explicit AsyncSemaphore(int count = 1);

    [[nodiscard]] int CurrentCount() const { return _places->Free; }

    /// Takes a place, which the caller must Release.
    Task<> Wait(CancellationToken token = {});
    void Release();

    /// `const auto permit = co_await semaphore.Acquire(token);` holds a place until the end of the scope.
    Task<Permit> Acquire(CancellationToken token = {});

private:
    struct Places {
        int Free = 0;
        std::deque<TaskCompletionSource<>> Waiting;
    };

    static Task<> Take(std::shared_ptr<Places> places, CancellationToken token);
    static void GiveBack(std::shared_ptr<Places> places);

    std::shared_ptr<Places> _places;
};

} // namespace kestrel::engine
