#pragma once

#include "core/logging/Log.h"
#include "profile/record/Profile.h"

#include <limits>

namespace kestrel::profile {

/// The most that a run gathers, as the run layer works it out from the rates that runs play by. The default limits
/// nothing but what no run can hold at all: a negative amount or a length that is not a number.
struct RunLimits {
    struct Amounts {
        double Score = std::numeric_limits<double>::infinity();
        double Coins = std::numeric_limits<double>::infinity();
        double Keys = std::numeric_limits<double>::infinity();
        double XP = std::numeric_limits<double>::infinity();
    };
    float LongestSeconds = std::numeric_limits<float>::infinity();
    Amounts PerSecond; ///< At most, in each second of the run.
    Amounts AnyLength; ///< At most, besides, whatever the run's length: what a run may earn at once.
};

/// What no run of the snapshot's length could have gathered, named for a warning ("coins 1000000000 in 30 s, where a
/// run gathers at most 25923"), or nothing when a run could have.
[[nodiscard]] std::optional<std::string> ImpossibleInSnapshot(const CoreRunData& run, const RunLimits& limits);

/// Makes a stored record that a damaged or edited file gave safe to play on. Each change is one warning that names
/// the field: a currency that the wallet lists twice reads as the larger amount, a count below zero reads as 0, in the
/// wallet and at the top of the record (runs, level, xp, ...), and a
/// snapshot of an unfinished run that holds amounts no run can gather is dropped, so that it credits nothing.
void MendImpossibleAmounts(Profile& profile, const Log& logger);

} // namespace kestrel::profile
