/*
 * Maps a category and name to a function that takes a fresh reading at each call.
 */
#include "engine/base/ProfilerRecorder.h"

#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace kestrel::engine {

namespace {

// The second field of statm is the resident size in pages. If the read fails, the result is 0.
double ResidentBytes() {
    double totalPages = 0;
    double residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Adds the separately mapped large blocks to the arena; freed memory that the allocator still
// holds counts too.
double HeapBytes() {
    const auto heap = mallinfo2();
    return static_cast<double>(heap.arena + heap.hblkhd);
}

} // namespace

ProfilerRecorder ProfilerRecorder::Open(std::string_view category, std::string_view name) {
    if (category == "Memory" && name == "System Used Memory") {
        return {CounterUnit::Bytes, &ResidentBytes};
    }
    if (category == "Memory" && name == "GC Reserved Memory") {
        return {CounterUnit::Bytes, &HeapBytes};
    }
    return {};
}

} // namespace kestrel::engine
