#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t allocations = 0;
} // namespace

// ThreadSanitizer does not let these be replaced, so under it nothing is counted.
#if !__has_feature(thread_sanitizer)
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size > 0 ? size : 1);
}

void* operator new(std::size_t size) {
    if (void* memory = operator new(size, std::nothrow)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#endif

namespace kestrel {

AllocationCounter::AllocationCounter() : _start(allocations) {}

std::size_t AllocationCounter::Count() const {
    return allocations - _start;
}

} // namespace kestrel
