/*
 * Manages the life of a game: the constructor registers it as current, `Make` fills one slot per
 * type on demand, and the destructor runs the shutdown actions before destroying the objects in
 * reverse order of completion. A recursive mutex guards creation and the action list.
 */
#include "engine/base/Runtime.h"

#include "engine/base/EngineLog.h"

#include <algorithm>

namespace kestrel::engine {

Runtime::Runtime() {
    if (_current) {
        throw InvalidOperationException("A game is already running in this process");
    }
    _current = this;
    // Requested once the game is current, and before other code can ask for objects, so the log
    // outlives those made later.
    Get<EngineLog>();
}

Runtime::Runtime(ThisThreadOnly) : _threadOnly(true) {
    if (_thisThread) {
        throw InvalidOperationException("A game of this thread alone is already running on it");
    }
    _thisThread = this;
    Get<EngineLog>();
}

Runtime::~Runtime() {
    _shuttingDown = true;
    // The list is searched afresh each round because an action may add another.
    for (;;) {
        std::unique_lock lock(_mutex);
        if (_shutdownActions.empty()) {
            break;
        }
        // Searching backwards finds the latest action of the earliest stage: Tasks A, Threads B,
        // Threads C run as C, B, A.
        const auto next = std::min_element(_shutdownActions.rbegin(), _shutdownActions.rend(),
                                           [](const auto& a, const auto& b) { return a.first < b.first; });
        const auto action = std::move(next->second);
        _shutdownActions.erase(std::next(next).base());
        lock.unlock();
        // Runs unlocked, so that a thread being joined can still take the mutex.
        LogFailure(action);
    }
    while (!_owned.empty()) {
        Owned youngest = std::move(_owned.back());
        // Popped before it is destroyed, since its destructor may create objects that are appended
        // here.
        _owned.pop_back();
        // It stays findable while it dies: its members' destructors may ask for it.
        youngest.Object.reset();
        _slots[youngest.Slot] = nullptr;
    }
    (_threadOnly ? _thisThread : _current) = nullptr;
}

void Runtime::AtShutdown(ShutdownStage stage, std::function<void()> action) {
    const std::lock_guard lock(_mutex);
    _shutdownActions.emplace_back(stage, std::move(action));
}

std::size_t Runtime::NextSlot() {
    // Slot numbers belong to types and are shared by all games in the process.
    static std::atomic<std::size_t> count = 0;
    const std::size_t slot = count++;
    if (slot >= MaxSlots) {
        throw InvalidOperationException("Too many per-game types");
    }
    return slot;
}

Runtime& Runtime::ThrowAbsent() {
    throw InvalidOperationException("No game is running");
}

void* Runtime::Make(std::size_t slot, void* (*create)(), void (*destroy)(void*)) {
    const std::lock_guard lock(_mutex);
    // Checked again under the lock, as another thread may have made it since `Find`.
    if (!_slots[slot]) {
        // `create` may call `Make` for other types; those are appended first and so die after this
        // object.
        Owned made{slot, {create(), destroy}};
        _slots[slot] = made.Object.get();
        _owned.push_back(std::move(made));
    }
    return _slots[slot];
}

} // namespace kestrel::engine
