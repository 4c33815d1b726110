#pragma once

#include "core/random/Randomizer.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <memory>
#include <optional>
#include <ranges>
#include <vector>

// Collections that turn weighted entries into a repeatable stream of picks. They copy weight and data out of the
// entries, and share the randomizer with whoever made it.
namespace kestrel::core {

template <class T>
struct WeightedEntry {
    float Weight = 1;
    T Data{};
};

/// An entry is any record with `Weight` and `Data`, as fields or as getters.
template <class Entry, class T>
concept IWeightedRandom = requires(const Entry& entry) {
    { entry.Weight } -> std::convertible_to<float>;
    { entry.Data } -> std::convertible_to<T>;
} || requires(const Entry& entry) {
    { entry.Weight() } -> std::convertible_to<float>;
    { entry.Data() } -> std::convertible_to<T>;
};

template <class Range, class T>
concept WeightedEntries = std::ranges::range<Range> && IWeightedRandom<std::ranges::range_value_t<Range>, T>;

template <class T, IWeightedRandom<T> Entry>
[[nodiscard]] WeightedEntry<T> ToWeightedEntry(const Entry& entry) {
    if constexpr (requires { entry.Weight(); }) {
        return {static_cast<float>(entry.Weight()), entry.Data()};
    } else {
        return {static_cast<float>(entry.Weight), entry.Data};
    }
}

template <class T>
class IRandomList {
public:
    virtual ~IRandomList() = default;

    /// The default value of T when the list is empty.
    virtual T Next() = 0;
};

/// Picks every element once per cycle, and never begins a cycle with the element that ended the last one.
/// Weights of 0 or less count as 1. Draw with RandomElement, then confirm with MarkUsed.
template <class T>
class WeightedCycle {
public:
    WeightedCycle() = default;

    template <WeightedEntries<T> Range>
    explicit WeightedCycle(const Range& entries) {
        for (const auto& source : entries) {
            WeightedEntry<T> entry = ToWeightedEntry<T>(source);
            _elements.push_back({std::move(entry.Data), entry.Weight > 0 ? entry.Weight : 1, false});
            _totalWeight += _elements.back().Weight;
        }
        Reset();
    }

    void Reset() {
        for (Element& element : _elements) {
            element.Used = false;
        }
        _availableCount = _elements.size();
        _availableWeight = _totalWeight;
        _heldIndex.reset();
    }

    /// Always draws once, also with fewer than two elements.
    [[nodiscard]] T RandomElement(IRandomizer& randomizer) const {
        return RandomElement(randomizer.Range(0.0f, _availableWeight));
    }

    [[nodiscard]] T RandomElement(float number) const {
        float remaining = number < 0 ? 0 : std::min(number, _availableWeight);
        // Rounding can leave a remainder after the walk; the last unused element takes it.
        const Element* pick = nullptr;
        for (const Element& element : _elements) {
            if (element.Used) {
                continue;
            }
            pick = &element;
            remaining -= element.Weight;
            if (remaining <= 0) {
                break;
            }
        }
        return pick ? pick->Data : T{};
    }

    /// False when no unused element equals `data`, and always with fewer than two elements.
    bool MarkUsed(const T& data) {
        if (_elements.size() < 2) {
            return false;
        }
        if (_heldIndex) {
            Release(_elements[*_heldIndex]);
            _heldIndex.reset();
        }
        const auto found = std::ranges::find_if(
            _elements, [&](const Element& element) { return !element.Used && element.Data == data; });
        if (found == _elements.end()) {
            return false;
        }
        Take(*found);
        if (_availableCount == 0) {
            Reset();
            Take(*found);
            _heldIndex = static_cast<std::size_t>(found - _elements.begin());
        }
        return true;
    }

private:
    struct Element {
        T Data;
        float Weight;
        bool Used;
    };

    void Take(Element& element) {
        element.Used = true;
        --_availableCount;
        _availableWeight -= element.Weight;
    }

    void Release(Element& element) {
        element.Used = false;
        ++_availableCount;
        _availableWeight += element.Weight;
    }

    std::vector<Element> _elements;
    float _totalWeight = 0;
    std::size_t _availableCount = 0;
    float _availableWeight = 0;
    std::optional<std::size_t> _heldIndex;
};

/// Picks with repetition, by the raw weights. Does not draw with fewer than two entries.
template <class T>
class WeightedLoopedList final : public IRandomList<T> {
public:
    WeightedLoopedList(std::shared_ptr<IRandomizer> randomizer, int capacity) : _randomizer(std::move(randomizer)) {
        _entries.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
    }

    template <WeightedEntries<T> Range>
    WeightedLoopedList(const Range& entries, std::shared_ptr<IRandomizer> randomizer)
        : _randomizer(std::move(randomizer)) {
        for (const auto& entry : entries) {
            _entries.push_back(ToWeightedEntry<T>(entry));
            _totalWeight += std::abs(_entries.back().Weight);
        }
    }

    template <IWeightedRandom<T> Entry = WeightedEntry<T>>
    void Add(const Entry& entry) {
        _entries.push_back(ToWeightedEntry<T>(entry));
        _totalWeight += _entries.back().Weight;
    }

    void Clear() {
        _entries.clear();
        _totalWeight = 0;
    }

    [[nodiscard]] int Count() const { return static_cast<int>(_entries.size()); }

    T Next() override {
        if (_entries.empty()) {
            return T{};
        }
        if (_entries.size() > 1) {
            float remaining = _randomizer->Range(0.0f, _totalWeight);
            for (const WeightedEntry<T>& entry : _entries) {
                remaining -= entry.Weight;
                if (remaining <= 0) {
                    return entry.Data;
                }
            }
        }
        return _entries.front().Data;
    }

private:
    std::vector<WeightedEntry<T>> _entries;
    std::shared_ptr<IRandomizer> _randomizer;
    float _totalWeight = 0;
};

/// A WeightedCycle that draws and confirms in one step.
template <class T>
class WeightedRandomNonRepeatingList final : public IRandomList<T> {
public:
    template <WeightedEntries<T> Range>
    WeightedRandomNonRepeatingList(const Range& entries, std::shared_ptr<IRandomizer> randomizer)
        : _cycle(entries), _randomizer(std::move(randomizer)) {}

    T Next() override {
        T element = _cycle.RandomElement(*_randomizer);
        _cycle.MarkUsed(element);
        return element;
    }

private:
    WeightedCycle<T> _cycle;
    std::shared_ptr<IRandomizer> _randomizer;
};

} // namespace kestrel::core
