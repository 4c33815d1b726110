#pragma once

#include "engine/base/Namespaces.h"

#include <functional>
#include <string_view>

namespace kestrel::engine {

enum class CounterUnit { Undefined, Nanoseconds, Bytes, Count, Percent, Frequency };

/// A handle on one performance counter of the process.
struct ProfilerRecorder {
    /// The category "Memory" has "System Used Memory" (resident bytes) and "GC Reserved Memory" (bytes that the heap
    /// holds). Any other counter has no unit and reads 0.
    [[nodiscard]] static ProfilerRecorder Open(std::string_view category, std::string_view name);

    CounterUnit Unit = CounterUnit::Undefined;
    std::function<double()> LastValue = [] { return 0.0; };
};

} // namespace kestrel::engine
