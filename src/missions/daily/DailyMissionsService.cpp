/*
 * Runs the daily mission set: it decides when a reset is due, replaces the missions, opens extra
 * slots and passes on claims and completions. Construction and the return of the internet both
 * lead to TryResetMissions, which repairs bad stamps first and then calls ResetMissions if the
 * stored time has passed. The schedule lives in the profile's missions part, while the missions
 * themselves live in the gameplay and meta services. The analytics and the selector depend on that
 * shared state, so the order of steps within a reset matters.
 */
#include "missions/daily/DailyMissionsService.h"

#include "core/logging/Logs.h"
#include "gamedata/DataTags.h"
#include "net/connection/ServerTimeWindow.h"
#include "profile/timers/ServerStamps.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace kestrel::missions {

DailyMissionsService::DailyMissionsService(DailyMissionsCollaborators collaborators) : _c(std::move(collaborators)) {
    // The callbacks capture this, so the service must stay at one address and must not be outlived
    // by them; the subscriptions are kept as members for that reason.
    _onInternet = _c.InternetAvailability.Subscribe([this](bool online) {
        if (online) {
            TryResetMissions();
        }
    });
    const auto onCompleted = [this](const gamedata::IMissionData& data) { OnMissionCompleted(data); };
    _onMetaCompleted = _c.MetaMissions.OnMissionCompletedEvent.Subscribe(onCompleted);
    _onGameplayCompleted = _c.GameplayMissions.OnMissionCompletedEvent.Subscribe(onCompleted);
    // Missions already present keep their progress, but the unfinished meta ones need their
    // handlers attached again.
    if (!GetMissions().empty()) {
        for (const auto& mission : _c.MetaMissions.GetMissions()) {
            if (!mission->IsComplete()) {
                _c.MetaMissionHandlers.TryAddHandler(mission->Data, _c.MetaMissions,
                                                     DataTags::UnlockEntries::DailyMissions);
            }
        }
    } else {
        ResetMissions(false);
    }
    // Runs after either branch. ResetMissions leaves the next reset time alone, so a set given
    // just above is replaced at once if that time has already passed.
    TryResetMissions();
}

DailyMissionsService::~DailyMissionsService() = default;

// Empty unless the network is online and has a server time, so callers cannot take a reset
// decision on a missing clock.
std::optional<DateTime> DailyMissionsService::ServerTime() const {
    return IsOnline() ? std::optional(_c.Network.ServerTime()) : std::nullopt;
}

DateTime DailyMissionsService::NextResetAfter(DateTime serverTime) {
    const DateTime today = serverTime.Date().AddHours(ServerResetHour);
    // With the hour at 16, 15:59 on the 5th gives 16:00 on the 5th, while 16:00 exactly gives
    // 16:00 on the 6th. The result is thus always later than the time passed in.
    return serverTime.Hour() < ServerResetHour ? today : today.AddDays(1);
}

bool DailyMissionsService::HealResetStamps(DateTime now) {
    // Only a server time that was wrong leaves these stamps further ahead: they move, and the missions and their
    // progress stay until the reset that the right time brings.
    constexpr TimeSpan Slack = net::ServerTimeWindow::ClockSlack;
    const DateTime next = NextResetAfter(now).WithKind(DateTimeKind::Utc);
    // A correct next reset is at most one day away, so only a stamp beyond a day plus the slack
    // counts as wrong.
    const bool nextAhead = NextResetTime() > now + TimeSpan::FromDays(1) + Slack;
    const std::int64_t lastReset = Part().GetDailyMissionsLastResetTimestamp();
    const bool lastAhead = lastReset > (now + Slack).ToUnixSeconds();
    if (!nextAhead && !lastAhead) {
        return false;
    }
    std::vector<std::string> moved;
    if (nextAhead) {
        // The text and the seen flag both need the old stamp, so they are taken before it is
        // overwritten.
        moved.push_back(fmt::format("next reset moved from {} to {}", NextResetTime().ToString(), next.ToString()));
        // A reset that the player had seen stays seen: nothing new has come.
        const bool seen = Part().WasDailyMissionsResetSeen(NextResetTime());
        Part().SetDailyMissionsResetDateTime(next);
        if (seen) {
            Part().SetDailyMissionsResetSeen();
        }
    }
    if (lastAhead) {
        // One day before the next reset is never later than now: at 10:00 on the 5th, next is
        // 16:00 on the 5th and this is 16:00 on the 4th.
        const DateTime previous = next.AddDays(-1);
        moved.push_back(fmt::format("last reset moved from {} to {}", DateTime::FromUnixSeconds(lastReset).ToString(),
                                    previous.ToString()));
        Part().SetDailyMissionsLastResetTimeStamp(previous.ToUnixSeconds());
    }
    profile::ReportStampRepair(now, fmt::format("the daily missions' {}, with the missions and their progress kept",
                                                fmt::join(moved, " and ")));
    return true;
}

bool DailyMissionsService::TryResetMissions() {
    const std::optional<DateTime> now = ServerTime();
    // A repair is written even when no reset follows. If it moved the next reset, that time now
    // lies ahead and the check below returns false.
    if (now && HealResetStamps(*now)) {
        _c.ProfileService.Write();
    }
    // The comparison is strict, so a stamp equal to the current time waits for a later call.
    if (!now || !(NextResetTime() < *now)) {
        return false;
    }
    const DateTime next = NextResetAfter(*now).WithKind(DateTimeKind::Utc);
    ResetMissions(false);
    Part().SetDailyMissionsResetDateTime(next);
    // The ad refresh is counted per scheduled reset, so it becomes available again with the new
    // set.
    Part().SetHasRefreshedDailyMissionsWithAd(false);
    _c.ProfileService.Write();
    return true;
}

// Replaces the whole set whether or not it is due. The next reset time and the ad flag are left to
// TryResetMissions, so a set given early is still replaced at the usual hour.
void DailyMissionsService::ResetMissions(bool writeProfile) {
    // The old missions are recorded before the services are cleared, as GetMissions would
    // otherwise be empty. It also lets the selector take them into account when it fills the slots
    // below.
    for (const MissionSnapshot& mission : GetMissions()) {
        _c.History.AddMissionToHistory(mission.Id());
    }
    // Set before any mission is added, because the assigned events read this stamp as their
    // creation time. Without a server time it becomes 0.
    Part().SetDailyMissionsLastResetTimeStamp(_c.Network.HasServerTime() ? _c.Network.ServerTime().ToUnixSeconds() : 0);
    if (writeProfile) {
        _c.ProfileService.Write();
    }
    _c.Storage.Clear();
    _c.MetaMissions.ClearMissions();
    _c.GameplayMissions.ClearMissions();
    _c.MetaMissionHandlers.ClearHandlers();
    // The base amount plus the additional slots, read once before filling. Slots are filled with
    // gameplay missions only, although both families were cleared.
    const int slots = MissionSlotCount();
    for (int slot = 0; slot < slots; ++slot) {
        AddNewMissionAtMissionSlotIndex(static_cast<unsigned>(slot));
    }
    // The count and the signal come last, so listeners find the new missions already in place.
    ++_resetCount;
    OnMissionsReset.Raise();
}

// Selects and adds one gameplay mission, sending the assigned event only if the add succeeded.
DataTag DailyMissionsService::AddNewMissionAtMissionSlotIndex(unsigned missionSlotIndex) {
    const DataTag selected = _c.Selector.TrySelectMission(_c.GameplayMissions, missionSlotIndex);
    if (selected == DataTag::None) {
        Logs::Game().Error("No mission available to select!");
        return DataTag::None;
    }
    if (const auto data = _c.GameplayMissions.TryAddMission(selected)) {
        _c.Analytics.SendMissionAssignedEvent(*data);
    } else {
        Logs::Game().Error(fmt::format("Failed to add mission {}", selected));
    }
    // The id is returned even when the add failed, so a caller that needs the mission has to look
    // it up, as TryUnlockMissionSlot does.
    return selected;
}

std::vector<MissionSnapshot> DailyMissionsService::GetMissions() const {
    std::vector<MissionSnapshot> missions;
    for (const auto& mission : _c.GameplayMissions.GetMissions()) {
        missions.push_back(mission->ToSnapshot());
    }
    for (const auto& mission : _c.MetaMissions.GetMissions()) {
        missions.push_back(mission->ToSnapshot());
    }
    return missions;
}

bool DailyMissionsService::IsUnlocked() const {
    return economy::UnlocksCollectionHelper::IsUnlocked(_c.Unlocks, DataTags::UnlockEntries::DailyMissions,
                                                        _c.ProfileService.PlayerProfile());
}

int DailyMissionsService::AdditionalSlots() const {
    const int stored = Part().GetAdditionalUnlockedMissionSlots();
    // Keeps the count usable against the unlock list: with three unlocks, a stored 7 counts as 3
    // and a stored -1 as 0.
    return std::clamp(stored, 0, static_cast<int>(_c.GameData.MissionSlotUnlocks.size()));
}

bool DailyMissionsService::IsNewMissionSlotAvailable() const {
    const int unlocked = AdditionalSlots();
    const auto& unlocks = _c.GameData.MissionSlotUnlocks;
    // The size check must come first, since the count is also the index of the next unlock. With
    // one slot open, unlocks[1] decides: if it requires level 10, level 9 gives false.
    return unlocked < static_cast<int>(unlocks.size()) && PlayerLevel() >= unlocks[unlocked].PlayerLevelRequired;
}

// Opens all slots the player's level has reached, not just the next one. Nullopt means there was
// nothing to open; a list, even a short or empty one, means the count was raised.
std::optional<std::vector<MissionSnapshot>> DailyMissionsService::TryUnlockMissionSlot() {
    if (!IsNewMissionSlotAvailable()) {
        return std::nullopt;
    }
    const auto& unlocks = _c.GameData.MissionSlotUnlocks;
    // Counting the unlocks that are out of reach gives the reached ones. For required levels 5, 10
    // and 15 at level 12, one is out of reach and reached is 2, so a player with none open gets
    // slots 0 and 1. Using the count as an end index relies on the list rising by level.
    const auto outOfReach = std::ranges::count_if(
        unlocks, [&](const gamedata::MissionSlotUnlock& unlock) { return unlock.PlayerLevelRequired > PlayerLevel(); });
    const int reached = static_cast<int>(unlocks.size() - outOfReach);
    int unlocked = Part().GetAdditionalUnlockedMissionSlots();
    if (unlocked < 0) {
        Logs::Game().Warning("Additional Unlocked Mission Slots returns a value below zero. This could be a "
                             "misconfiguration in the game data.");
        unlocked = 0;
    }
    std::vector<MissionSnapshot> missions;
    for (int slot = unlocked; slot < reached; ++slot) {
        // The slot's place among the additional slots picks its difficulty, as the game data is tuned for.
        const DataTag added = AddNewMissionAtMissionSlotIndex(static_cast<unsigned>(slot));
        // A mission that cannot be found is left out of the result, but its slot still counts as
        // unlocked below.
        if (const auto mission = _c.GameplayMissions.TryGetMission(added)) {
            missions.push_back(mission->ToSnapshot());
        }
    }
    Part().SetAdditionalUnlockedMissionSlots(reached);
    return missions;
}

// The id's namespace picks the service that owns the mission. An id from neither namespace is
// refused with false, as is a claim the service turns down.
bool DailyMissionsService::ClaimMission(DataTag missionId, const MissionGrant& grant) {
    if (BelongsToNamespace(missionId, DataTagNamespace::MetaMissions)) {
        return _c.MetaMissions.TryClaimMission(missionId, grant).has_value();
    }
    if (BelongsToNamespace(missionId, DataTagNamespace::GameplayMissions)) {
        return _c.GameplayMissions.TryClaimMission(missionId, grant).has_value();
    }
    return false;
}

bool DailyMissionsService::HasPendingUpdate() const {
    // While the dailies are locked this is false without the other conditions being evaluated.
    return IsUnlocked() &&
           (IsAnyMissionCompleteAndNotClaimed() || HasMissionsResetWithoutBeingSeen() || IsNewMissionSlotAvailable());
}

bool DailyMissionsService::IsAnyMissionCompleteAndNotClaimed() const {
    return _c.MetaMissions.IsAnyMissionCompletedAndNotClaimed() ||
           _c.GameplayMissions.IsAnyMissionCompletedAndNotClaimed();
}

bool DailyMissionsService::HasMissionsResetWithoutBeingSeen() const {
    return !Part().WasDailyMissionsResetSeen(_c.Network.ServerTime());
}

bool DailyMissionsService::CanRefreshMissionsWithAds() const {
    const std::vector<MissionSnapshot> missions = GetMissions();
    const auto claimed =
        std::ranges::count_if(missions, [](const MissionSnapshot& mission) { return mission.IsClaimed(); });
    // With five missions and one allowed unclaimed, four must be claimed. The size is made signed
    // so the difference can fall below zero: one mission with two allowed gives -1, which passes
    // with nothing claimed.
    return claimed >=
           static_cast<std::ptrdiff_t>(missions.size()) - _c.GameData.AmountOfUnclaimedMissionsToAllowForReset;
}

// Called for completions in either family. The progress of both is joined, meta first, so the
// event describes the whole daily set.
void DailyMissionsService::OnMissionCompleted(const gamedata::IMissionData& missionData) {
    MissionsProgression progression = _c.MetaMissions.GetMissionsProgression();
    const MissionsProgression gameplay = _c.GameplayMissions.GetMissionsProgression();
    progression.insert(progression.end(), gameplay.begin(), gameplay.end());
    // The set is complete only when both families report completion; finishing all missions of one
    // is not enough.
    const bool setComplete = _c.MetaMissions.AreMissionsCompleted() && _c.GameplayMissions.AreMissionsCompleted();
    _c.Analytics.SendMissionCompletedEvent(missionData, progression, setComplete);
    _c.MetaEventBus.Raise(DailyMissionCompletedEvent{});
}

} // namespace kestrel::missions
