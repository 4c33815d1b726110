/*
 * Counts free places and queues the tasks that find none, in a shared state that waiting tasks and
 * permits keep alive without the semaphore.
 */
#include "engine/tasks/AsyncSemaphore.h"

namespace kestrel::engine {

AsyncSemaphore::AsyncSemaphore(int count) : _places(std::make_shared<Places>()) {
    _places->Free = count;
}

Task<> AsyncSemaphore::Wait(CancellationToken token) {
    return Take(_places, std::move(token));
}

void AsyncSemaphore::Release() {
    GiveBack(_places);
}

Task<AsyncSemaphore::Permit> AsyncSemaphore::Acquire(CancellationToken token) {
    const auto places = _places;
    co_await Take(places, std::move(token));
    // The pointer is never followed; it is there because unique_ptr calls its deleter only when it
    // is not null.
    co_return Permit(places.get(), [places](void*) { GiveBack(places); });
}

Task<> AsyncSemaphore::Take(std::shared_ptr<Places> places, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    if (places->Free > 0) {
        --places->Free;
        co_return;
    }
    const TaskCompletionSource<> turn;
    places->Waiting.push_back(turn);
    const auto registration = token.Register([turn] { turn.TrySetCanceled(); });
    co_await turn.GetTask();
}

void AsyncSemaphore::GiveBack(std::shared_ptr<Places> places) {
    while (!places->Waiting.empty()) {
        const TaskCompletionSource<> turn = places->Waiting.front();
        places->Waiting.pop_front();
        // A cancelled turn is still queued and refuses the result, so the next is tried. A place
        // handed over never shows in Free.
        if (turn.TrySetResult()) {
            return;
        }
    }
    ++places->Free;
}

} // namespace kestrel::engine
