#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/Runtime.h"

namespace kestrel::engine {

/// The seed for whatever the game seeds from the clock.
struct ClockSeed {
    /// Set by the driver, so that a run does not depend on how long the start-up took.
    std::optional<int> Fixed;

    /// The millisecond of the wall clock.
    [[nodiscard]] static int Read() { return PerGame<ClockSeed>().Fixed.value_or(DateTime::Now().Millisecond()); }
};

} // namespace kestrel::engine
