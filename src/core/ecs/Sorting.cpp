/*
 * Sorts indices topologically: it counts the edges that still hold each index back and releases
 * the index when its count reaches zero.
 */
#include "core/ecs/Sorting.h"

namespace kestrel::core::Sorting {

std::vector<int> Kahn(int count, const std::vector<Order<int>>& edges) {
    std::vector<int> waitingFor(count);
    for (const Order<int>& edge : edges) {
        ++waitingFor.at(edge.Second);
    }

    // The result doubles as the queue.
    std::vector<int> order;
    for (int index = 0; index < count; ++index) {
        if (waitingFor[index] == 0) {
            order.push_back(index);
        }
    }
    for (std::size_t front = 0; front < order.size(); ++front) {
        for (const Order<int>& edge : edges) {
            // A repeated edge was counted twice above and is subtracted twice here, so duplicates
            // do no harm.
            if (edge.First == order[front] && --waitingFor[edge.Second] == 0) {
                order.push_back(edge.Second);
            }
        }
    }
    if (std::ssize(order) == count) {
        return order;
    }

    std::vector<int> unplaced;
    for (int index = 0; index < count; ++index) {
        // With count 3 and the edges 0 before 1, 1 before 2 and 2 before 1, only 0 is placed, and
        // 1 and 2 end up here.
        if (waitingFor[index] > 0) {
            unplaced.push_back(index);
        }
    }
    throw CircularDependencyException<int>(std::move(unplaced), [](int index) { return std::to_string(index); });
}

} // namespace kestrel::core::Sorting
