/*
 * Keeps the undo actions of a piece of work and either runs them or drops them. Entered puts a
 * scope into a thread-local pointer, OnGivenUp adds an action to the scope found there and returns
 * an Undo, and destroying that Undo takes the action out again. GiveUp and Keep each close an open
 * scope for good. A mutex guards the state, the entries and the wait times, while undo actions and
 * callbacks run with it released, so they may call the scope again.
 */
#include "engine/base/WorkScope.h"

#include "engine/base/Application.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/Runtime.h"

#include <algorithm>
#include <chrono>

namespace kestrel::engine {
namespace {

thread_local std::shared_ptr<WorkScope> current;

/// The clock of real delays and deadlines, which follows the frames in a deterministic game.
double Now() {
    if (PerGame<Application>().Deterministic) {
        return PerGame<FrameTime>().UnscaledTotal;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

WorkScope::Undo::Undo(Undo&& other) noexcept
    : _scope(std::exchange(other._scope, {})), _id(std::exchange(other._id, 0)) {}

WorkScope::Undo& WorkScope::Undo::operator=(Undo&& other) noexcept {
    if (this != &other) {
        // The old registration moves into a local, whose end dismisses it as the destructor would.
        Undo dismissed(std::move(*this));
        _scope = std::exchange(other._scope, {});
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

WorkScope::Undo::~Undo() {
    if (const std::shared_ptr<WorkScope> scope = _scope.lock()) {
        scope->Dismiss(_id);
    }
}

WorkScope::Entered::Entered(std::shared_ptr<WorkScope> scope) : _previous(std::exchange(current, std::move(scope))) {}

WorkScope::Entered::~Entered() {
    current = std::move(_previous);
}

// Holds the scope itself, so that the wait ends on the one where it began even if another is
// current by then.
WorkScope::PlayerWait::PlayerWait() : _scope(current) {
    if (_scope) {
        _scope->BeginWait();
    }
}

WorkScope::PlayerWait::~PlayerWait() {
    if (_scope) {
        _scope->EndWait();
    }
}

WorkScope::WorkScope() : _began(Now()) {}

std::shared_ptr<WorkScope> WorkScope::Current() {
    return current;
}

WorkScope::Undo WorkScope::OnGivenUp(Kind kind, std::function<void()> undo) {
    const std::shared_ptr<WorkScope> scope = current;
    if (!scope) {
        return {};
    }
    std::uint64_t id = 0;
    {
        const std::lock_guard lock(scope->_mutex);
        if (scope->_state == State::Open) {
            id = ++scope->_lastId;
            scope->_entries.push_back({id, std::move(undo)});
        }
    }
    // Ids start at 1, so 0 means that the scope was closed. A closed state does not change again,
    // so asking after the lock was released gives the same answer.
    if (id == 0) {
        if (scope->GivenUp()) {
            undo();
        }
        return {};
    }
    // Registered first: what it throws leaves the thing to be undone.
    scope->Tell(kind);
    return {scope, id};
}

void WorkScope::GiveUp() {
    std::vector<Entry> entries;
    {
        const std::lock_guard lock(_mutex);
        if (_state != State::Open) {
            return;
        }
        _state = State::GivenUp;
        // Taken out under the lock: an Undo destroyed by one of these actions then finds no entry
        // in Dismiss.
        entries.swap(_entries);
    }
    // What was begun last may stand on what was begun before it: a bar over its question, a file in a download.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        entry->Action();
    }
}

bool WorkScope::Keep() {
    // Declared before the lock, so that the dropped actions are destroyed after it is released.
    std::vector<Entry> entries;
    const std::lock_guard lock(_mutex);
    if (_state == State::Open && _failure.empty()) {
        _state = State::Kept;
        entries.swap(_entries);
    }
    return _state == State::Kept;
}

bool WorkScope::GivenUp() const {
    const std::lock_guard lock(_mutex);
    return _state == State::GivenUp;
}

void WorkScope::Fail(const std::string& why) {
    {
        const std::lock_guard lock(_mutex);
        if (_state != State::Open || !_failure.empty()) {
            return;
        }
        _failure = why;
    }
    if (Failed) {
        Failed(why);
    }
}

std::string WorkScope::Failure() const {
    const std::lock_guard lock(_mutex);
    return _failure;
}

TimeSpan WorkScope::WorkTime() const {
    const std::lock_guard lock(_mutex);
    const double now = Now();
    // A wait still running counts up to now: a scope begun at 10 that waited 3 seconds before, and
    // waits again since 18, has 5 seconds of work at 20.
    const double waited = _waited + (_waits > 0 ? now - _waitBegan : 0);
    return TimeSpan::FromSeconds(std::max(0.0, now - _began - waited));
}

bool WorkScope::WaitsForPlayer() const {
    const std::lock_guard lock(_mutex);
    return _waits > 0;
}

void WorkScope::Dismiss(std::uint64_t id) {
    std::function<void()> action;
    const std::lock_guard lock(_mutex);
    const auto found = std::ranges::find(_entries, id, &Entry::Id);
    if (found != _entries.end()) {
        // Moved out, so that what it holds dies once the lock is released.
        action = std::move(found->Action);
        _entries.erase(found);
    }
}

void WorkScope::Tell(Kind kind) const {
    if (Begun) {
        Begun(kind);
    }
}

void WorkScope::BeginWait() {
    {
        const std::lock_guard lock(_mutex);
        // Waits may overlap, and only the first starts the clock: 5 to 8 and 6 to 9 count as 4
        // seconds, not 6.
        if (_waits++ == 0) {
            _waitBegan = Now();
        }
    }
    Tell(Kind::PlayerWait);
}

void WorkScope::EndWait() {
    const std::lock_guard lock(_mutex);
    if (--_waits == 0) {
        _waited += Now() - _waitBegan;
    }
}

} // namespace kestrel::engine
