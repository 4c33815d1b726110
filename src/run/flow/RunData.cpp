/*
 * Resets the counters between runs and keeps a short list of finished ones, copied out of RunData.
 */
#include "run/flow/RunData.h"

#include "engine/base/FrameLoop.h"
#include "engine/base/Runtime.h"

namespace kestrel::run {

// The new value is built in full from the old fields before it is assigned. A field that is not
// listed falls back to its default.
void RunData::Reset() {
    *this = {
        .Multiplier = 1,
        .MeanFPS = MeanFPS,
        .Low1PercentFPS = Low1PercentFPS,
        .Low01PercentFPS = Low01PercentFPS,
        .LastMaxScore = LastMaxScore,
        .XP = XP,
        .SteamVents = SteamVents,
    };
}

void RunDataHistory::AddEntry(const RunData& run) {
    // The size is at least 1, so a full list has an oldest entry to drop; with 10, the eleventh
    // run pushes out the first.
    if (std::ssize(_entries) == _size) {
        _entries.erase(_entries.begin());
    }
    // Filled by position, so the order must match the fields of RunDataHistoryEntry; two swapped
    // counts would still compile.
    _entries.push_back({run.GameMode, run.TrialId, run.Rider, run.Score, run.XP, run.Coins, run.Keys,
                        static_cast<float>(run.DistanceRan), static_cast<float>(PerGame<FrameTime>().UnscaledTotal)});
}

std::optional<RunDataHistoryEntry> RunDataHistory::TryGetLastEntry() const {
    return _entries.empty() ? std::nullopt : std::optional(_entries.back());
}

} // namespace kestrel::run
