#pragma once

#include "engine/base/Namespaces.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kestrel::engine {
namespace detail {

class ListenerList {
public:
    using Id = std::uint64_t;

    Id Add(std::shared_ptr<void> listener);
    void Remove(Id id);
    void Clear();
    [[nodiscard]] std::size_t Count() const;
    /// Calls `call(listener, context)` for those that were there at the start and have not been removed since.
    void Walk(void (*call)(void*, void*), void* context);

private:
    void Compact();

    std::vector<std::pair<Id, std::shared_ptr<void>>> _listeners;
    Id _lastId = 0;
    int _walks = 0;
};

} // namespace detail

/// Keeps a listener on a Signal until it dies or is reset. Either may go first.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::ListenerList> list, detail::ListenerList::Id id)
        : _list(std::move(list)), _id(id) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { Reset(); }

    void Reset();
    /// Leaves the listener in place for the life of the signal.
    void Detach() { _list.reset(); }
    explicit operator bool() const { return !_list.expired(); }

private:
    std::weak_ptr<detail::ListenerList> _list;
    detail::ListenerList::Id _id = 0;
};

/// Listeners called in the order of subscription. A listener may edit or destroy the signal that is calling it.
/// For one thread at a time.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;
    ~Signal() { Clear(); }

    Subscription Subscribe(Listener listener) {
        if (!_list) {
            _list = std::make_shared<detail::ListenerList>();
        }
        return {_list, _list->Add(std::make_shared<Listener>(std::move(listener)))};
    }

    /// For a listener that outlives the signal, such as the screen that owns a button.
    void Add(Listener listener) { Subscribe(std::move(listener)).Detach(); }

    void Raise(Args... args) const {
        if (const auto list = _list) {
            auto call = [&](void* listener) { (*static_cast<Listener*>(listener))(args...); };
            list->Walk([](void* listener, void* context) { (*static_cast<decltype(call)*>(context))(listener); },
                       &call);
        }
    }

    void Clear() {
        if (_list) {
            _list->Clear();
        }
    }

    [[nodiscard]] bool Empty() const { return !_list || _list->Count() == 0; }

private:
    std::shared_ptr<detail::ListenerList> _list;
};

} // namespace kestrel::engine
