#pragma once
// One active mission: its stored progress beside a copy of its game-data record.

#include "gamedata/records/Missions.h"
#include "profile/record/ProfileEntries.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kestrel::missions {

using profile::MissionProgress;

/// Held by its family and handed out shared: a holder sees the family's later changes to `Progress`. Only the family
/// changes it.
template <class T>
struct Mission {
    MissionProgress Progress;
    T Data;

    [[nodiscard]] DataTag Id() const { return Data.MissionId; }
    /// Truncated toward zero in 32-bit arithmetic, 0 for a mission without an amount: 3 of 7 gives 42.
    [[nodiscard]] int ProgressPercentage() const {
        return Data.AmountToComplete == 0 ? 0 : Progress.Progress * 100 / Data.AmountToComplete;
    }
    [[nodiscard]] bool IsComplete() const { return Progress.IsComplete; }
    [[nodiscard]] bool IsClaimed() const { return Progress.IsClaimed; }

    /// A copy of the progress with the data seen as what both kinds share.
    [[nodiscard]] Mission<gamedata::IMissionData> ToSnapshot() const {
        return {Progress, static_cast<const gamedata::IMissionData&>(Data)};
    }
};

/// A copy of a gameplay or a meta mission, as lists that mix the two hold; it does not follow later changes.
using MissionSnapshot = Mission<gamedata::IMissionData>;

/// Where a claim pays: called after the claim has been checked and before it is stored, so that one profile write
/// holds both the payment and the claim. It must change the profile without writing it.
using MissionGrant = std::function<void(const MissionSnapshot&)>;

/// One entry per mission, with the keys "id" (the mission id) and "pct" (its progress percentage), for analytics.
using MissionsProgression = std::vector<std::map<std::string, int>>;

/// The progression of the missions, in order.
template <class T>
[[nodiscard]] MissionsProgression GetProgression(const std::vector<Mission<T>>& missions) {
    MissionsProgression progression;
    for (const Mission<T>& mission : missions) {
        progression.push_back({{"id", mission.Id().Id()}, {"pct", mission.ProgressPercentage()}});
    }
    return progression;
}

} // namespace kestrel::missions
