#pragma once

#include <cstddef>
#include <utility>

namespace kestrel::standins {

/// Appends the item to a list that keeps only the latest `limit`, dropping the oldest first. Gives the item as stored.
/// The stand-ins hold what they are sent this way, so that however long the game runs their memory and files stay
/// small.
template <class List>
auto& AddBounded(List& list, typename List::value_type item, std::size_t limit) {
    if (list.size() >= limit) {
        list.erase(list.begin());
    }
    return list.emplace_back(std::move(item));
}

} // namespace kestrel::standins
