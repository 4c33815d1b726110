#pragma once

#include <ctime>

namespace kestrel::bench {

/// The processor time of the calling thread, in milliseconds: what a frame costs, whatever else the machine is doing.
inline double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// The processor time of the whole process, the software renderer's threads among them: what a drawn frame costs.
inline double ProcessMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace kestrel::bench
