#pragma once

#include "engine/base/Exception.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

/// Topological ordering. `name` gives the text of an element for error messages.
namespace kestrel::core::Sorting {

/// `First` comes before `Second`.
template <class T>
struct Order {
    T First;
    T Second;
    bool operator==(const Order&) const = default;
};

template <class T>
class CircularDependencyException : public Exception {
public:
    template <class Name>
    CircularDependencyException(std::vector<T> chain, Name name)
        : Exception(Describe(chain, name)), Chain(std::move(chain)) {}

    /// The members of every cycle, and all that depends on them.
    std::vector<T> Chain;

private:
    template <class Name>
    static std::string Describe(const std::vector<T>& chain, Name name) {
        std::string text = "Circular dependency in chain: ";
        for (std::size_t i = 0; i < chain.size(); ++i) {
            text += (i == 0 ? "" : ", ") + name(chain[i]);
        }
        return text;
    }
};

/// The indices below `count` in an order that satisfies the edges. Not stable: an index that is released by its
/// predecessor queues behind all that are already free. The order of the game's systems depends on this.
[[nodiscard]] std::vector<int> Kahn(int count, const std::vector<Order<int>>& edges);

template <class T, class Name>
[[nodiscard]] std::vector<T> Ordered(const std::vector<T>& elements, const std::vector<Order<T>>& constraints,
                                     Name name) {
    const auto positionOf = [&](const T& element) {
        const auto found = std::ranges::find(elements, element);
        if (found == elements.end()) {
            throw ArgumentException("Constraint references non existing element: $" + name(element));
        }
        return static_cast<int>(found - elements.begin());
    };
    const auto elementsAt = [&](const std::vector<int>& positions) {
        std::vector<T> picked;
        for (const int position : positions) {
            picked.push_back(elements[position]);
        }
        return picked;
    };

    const int count = static_cast<int>(elements.size());
    for (int position = 0; position < count; ++position) {
        if (positionOf(elements[position]) != position) {
            throw ArgumentException("Duplicate element found: $" + name(elements[position]));
        }
    }
    std::vector<Order<int>> edges;
    for (const Order<T>& constraint : constraints) {
        edges.push_back({positionOf(constraint.First), positionOf(constraint.Second)});
    }
    try {
        return elementsAt(Kahn(count, edges));
    } catch (const CircularDependencyException<int>& cycle) {
        throw CircularDependencyException<T>(elementsAt(cycle.Chain), name);
    }
}

} // namespace kestrel::core::Sorting
