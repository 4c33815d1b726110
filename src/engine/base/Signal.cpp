/*
 * Keeps listeners in subscription order and lets them be added or removed while they are being
 * called. Removal empties an entry at once, but `Compact` erases it only when no walk is running,
 * so indices stay valid.
 */
#include "engine/base/Signal.h"

#include "engine/base/ScopeExit.h"

#include <algorithm>

namespace kestrel::engine {
namespace detail {

// Ids start at 1 and are not reused, so a stale one cannot remove a later listener.
ListenerList::Id ListenerList::Add(std::shared_ptr<void> listener) {
    _listeners.emplace_back(++_lastId, std::move(listener));
    return _lastId;
}

void ListenerList::Remove(Id id) {
    const auto found = std::ranges::find_if(_listeners, [id](const auto& entry) { return entry.first == id; });
    if (found != _listeners.end()) {
        // What the listener captured may unsubscribe others as it dies, so it dies last.
        const auto removed = std::move(found->second);
        Compact();
    }
}

void ListenerList::Clear() {
    // The copy keeps the listeners alive until the list is consistent again.
    const auto removed = _listeners;
    for (auto& entry : _listeners) {
        entry.second.reset();
    }
    Compact();
}

std::size_t ListenerList::Count() const {
    return std::ranges::count_if(_listeners, [](const auto& entry) { return entry.second != nullptr; });
}

void ListenerList::Walk(void (*call)(void*, void*), void* context) {
    ++_walks;
    // Restores the count even if a listener throws.
    const ScopeExit done([this] {
        --_walks;
        Compact();
    });
    // The fixed count leaves out listeners added during the walk; indexing survives a
    // reallocation.
    for (std::size_t i = 0, count = _listeners.size(); i < count; ++i) {
        // The shared copy keeps a listener alive while it removes itself.
        if (const auto listener = _listeners[i].second) {
            call(listener.get(), context);
        }
    }
}

void ListenerList::Compact() {
    if (_walks == 0) {
        std::erase_if(_listeners, [](const auto& entry) { return !entry.second; });
    }
}

} // namespace detail

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        _list = std::move(other._list);
        _id = other._id;
    }
    return *this;
}

void Subscription::Reset() {
    // Emptied before the removal, so a nested `Reset` does nothing.
    if (const auto list = std::exchange(_list, {}).lock()) {
        list->Remove(_id);
    }
}

} // namespace kestrel::engine
