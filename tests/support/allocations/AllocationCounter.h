#pragma once

#include <cstddef>

namespace kestrel {

/// Counts what this thread allocates from the moment that the counter is made. Link `test_allocations` to use it.
class AllocationCounter {
public:
    AllocationCounter();

    [[nodiscard]] std::size_t Count() const;

private:
    std::size_t _start;
};

} // namespace kestrel
