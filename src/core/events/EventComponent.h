#pragma once

#include "engine/base/Namespaces.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace kestrel::core {

/// The events that a list held when this was made, oldest first. Events may be pushed while it is walked.
template <class T>
class EventEnumerator {
public:
    struct Iterator {
        const std::vector<T>* List;
        std::size_t Index;

        /// A copy, as a push may move the list.
        T operator*() const { return (*List)[Index]; }
        void operator++() { ++Index; }
        bool operator!=(const Iterator& end) const { return Index < end.Index && Index < List->size(); }
    };

    EventEnumerator() = default;
    explicit EventEnumerator(const std::vector<T>& list) : _list(&list), _count(list.size()) {}

    [[nodiscard]] int Count() const { return static_cast<int>(_count); }
    [[nodiscard]] bool Empty() const { return _count == 0; }
    [[nodiscard]] Iterator begin() const { return {_list, 0}; }
    [[nodiscard]] Iterator end() const { return {_list, _count}; }

private:
    const std::vector<T>* _list = nullptr;
    std::size_t _count = 0;
};

/// Events in push order. It takes room for `InitialSize` at the first push, and never gives room back.
template <class T, std::size_t InitialSize>
class EventList {
public:
    T& Push(T value = {}) {
        _events.reserve(InitialSize);
        return _events.emplace_back(std::move(value));
    }
    [[nodiscard]] EventEnumerator<T> All() const { return EventEnumerator<T>(_events); }
    [[nodiscard]] std::optional<T> Last() const { return Empty() ? std::nullopt : std::optional<T>(_events.back()); }
    /// Throws for an index that holds no event.
    [[nodiscard]] T& Get(int index) { return _events.at(index); }
    [[nodiscard]] int Count() const { return static_cast<int>(_events.size()); }
    [[nodiscard]] bool Empty() const { return _events.empty(); }
    void Reset() { _events.clear(); }

private:
    std::vector<T> _events;
};

/// The events that concern one entity. They stay until their reader resets the list or removes the component.
template <class T>
class EventComponent : public EventList<T, 16> {
public:
    void Recycle() { this->Reset(); }
};

} // namespace kestrel::core
