/*
 * Carries a cancellation from a source to its tokens and their callbacks through one shared
 * CancellationState. Register files a callback under a rising id, and the registration it returns
 * holds that id with a weak reference, to take the callback out again. Cancel raises the flag once
 * and then runs what is filed, with the mutex released during each callback. Linked sources and
 * deadlines end in the same Cancel.
 */
#include "engine/tasks/Cancellation.h"

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "engine/base/EngineLog.h"
#include "engine/base/Runtime.h"
#include "engine/tasks/TaskScheduler.h"

namespace kestrel::engine {

class CancellationState {
public:
    void Cancel() {
        if (Canceled.exchange(true)) {
            return;
        }
        // One at a time, so that a callback can still release a registration that has not run yet.
        while (const auto callback = TakeNewest()) {
            LogFailure(callback);
        }
    }

    std::atomic<bool> Canceled = false;
    std::atomic<int> DeadlineVersion = 0;
    std::mutex Mutex;
    std::uint64_t LastId = 0;
    std::map<std::uint64_t, std::function<void()>> Callbacks;
    std::vector<CancellationToken> Parents;
    std::vector<CancellationRegistration> ParentLinks;

private:
    // Ids only rise, so the last entry of the map is the newest. An empty function tells Cancel
    // that none are left.
    std::function<void()> TakeNewest() {
        const std::lock_guard lock(Mutex);
        return Callbacks.empty() ? nullptr : std::move(Callbacks.extract(std::prev(Callbacks.end())).mapped());
    }
};

CancellationRegistration::CancellationRegistration(std::weak_ptr<CancellationState> state, std::uint64_t id)
    : _state(std::move(state)), _id(id) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Release();
        _state = std::move(other._state);
        _id = other._id;
    }
    return *this;
}

CancellationRegistration::~CancellationRegistration() {
    Release();
}

void CancellationRegistration::Release() {
    if (const auto state = std::exchange(_state, {}).lock()) {
        // Declared before the lock and so destroyed after it: what the callback captured may call
        // back into this state as it dies, and the mutex is not recursive.
        decltype(state->Callbacks)::node_type diesOutsideTheLock;
        const std::lock_guard lock(state->Mutex);
        diesOutsideTheLock = state->Callbacks.extract(_id);
    }
}

bool CancellationToken::IsCancellationRequested() const {
    return _state && _state->Canceled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw OperationCanceledException();
    }
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    // An empty callback must not be filed, since Cancel would take it for the end of the list.
    if (!_state || !callback) {
        return {};
    }
    {
        const std::lock_guard lock(_state->Mutex);
        // Checked under the lock. If the flag is still down, Cancel has yet to take its last
        // callback and will find this one.
        if (!_state->Canceled) {
            _state->Callbacks.emplace(++_state->LastId, std::move(callback));
            return {_state, _state->LastId};
        }
    }
    callback();
    return {};
}

CancellationSource::CancellationSource() : _state(std::make_shared<CancellationState>()) {}

CancellationSource CancellationSource::Linked(std::initializer_list<CancellationToken> tokens) {
    CancellationSource source;
    // Held so that a parent's own deadline or link still fires after everybody else has let go of it.
    source._state->Parents = tokens;
    for (const CancellationToken& token : tokens) {
        // Weak, because a strong reference would close a ring: the parent's callback would hold
        // this state, whose Parents hold the parent.
        source._state->ParentLinks.push_back(token.Register([weak = std::weak_ptr(source._state)] {
            if (const auto state = weak.lock()) {
                state->Cancel();
            }
        }));
    }
    return source;
}

CancellationToken CancellationSource::Token() const {
    CancellationToken token;
    token._state = _state;
    return token;
}

bool CancellationSource::IsCancellationRequested() const {
    return _state->Canceled;
}

void CancellationSource::Cancel() const {
    // A callback may destroy this source.
    const auto state = _state;
    state->Cancel();
}

void CancellationSource::CancelAfter(TimeSpan delay) const {
    const double due = RealSeconds() + delay.TotalSeconds();
    // The version retires older deadlines: after two calls the first poll holds 1, sees 2 and ends
    // without cancelling.
    PerGame<TaskScheduler>().Poll([due, weak = std::weak_ptr(_state), version = ++_state->DeadlineVersion] {
        const auto state = weak.lock();
        if (!state || state->Canceled || state->DeadlineVersion != version) {
            return true;
        }
        if (RealSeconds() < due) {
            return false;
        }
        state->Cancel();
        return true;
    });
}

} // namespace kestrel::engine
