#pragma once

// The questions that services and screens ask of the game data. None has side effects.

#include "engine/base/DateTime.h"
#include "gamedata/records/Ladders.h"
#include "gamedata/records/Missions.h"
#include "gamedata/records/PerkUpgrades.h"
#include "gamedata/records/Riders.h"
#include "gamedata/records/SeasonPass.h"
#include "gamedata/records/Trials.h"

#include <memory>
#include <optional>

namespace kestrel::gamedata {

namespace RiderCollectionHelper {

/// An unknown tag gives the first rider; without any riders, an empty rider with the default rider's tag.
[[nodiscard]] const Rider& GetRiderOrDefault(std::span<const Rider> riders, DataTag tag);
[[nodiscard]] bool IsRiderAvailable(std::span<const Rider> riders, DataTag tag);
[[nodiscard]] bool HasRiderData(std::span<const Rider> riders, DataTag tag);

} // namespace RiderCollectionHelper

namespace LadderCollectionHelper {

/// An unknown tag gives a ladder without steps.
[[nodiscard]] const RiderLadder& GetLadderOrDefault(std::span<const RiderLadder> ladders, DataTag tag);
[[nodiscard]] int GetRiderNextHighScoreLockedStep(std::span<const RiderLadder> ladders, DataTag rider, int highScore);

} // namespace LadderCollectionHelper

namespace LadderStepExtensions {

/// The score of the first step above the high score; 0 when there is none.
[[nodiscard]] int GetNextHighScoreLockedStep(const RiderLadder& ladder, int highScore);

/// Whether a step has been reached but not claimed.
[[nodiscard]] bool HasPendingUpgrade(std::span<const LadderStep> ladder, std::span<const std::string> claimed,
                                     int highScore);

} // namespace LadderStepExtensions

/// Over the upgrade arrays of perks. An absent entry is passed over.
namespace UnlockHelpers {

/// The entry with the highest unlock level not above `level`, the first of equals; null when there is none.
template <IUnlockLevel T>
[[nodiscard]] const T* GetLatestUpgradeForLevel(const std::vector<std::shared_ptr<T>>& upgradables, int level) {
    const T* upgrade = nullptr;
    int best = -1;
    for (const auto& entry : upgradables) {
        if (entry && level >= entry->UnlockLevel() && best < entry->UnlockLevel()) {
            upgrade = entry.get();
            best = entry->UnlockLevel();
        }
    }
    return upgrade;
}

template <IUnlockLevel T>
[[nodiscard]] std::vector<int> GetLevels(const std::vector<std::shared_ptr<T>>& upgradables) {
    std::vector<int> levels;
    for (const auto& entry : upgradables) {
        if (entry) {
            levels.push_back(entry->UnlockLevel());
        }
    }
    return levels;
}

/// The lowest unlock level; -1 without entries.
template <IUnlockLevel T>
[[nodiscard]] int GetUnlockLevel(const std::vector<std::shared_ptr<T>>& upgradables) {
    const std::vector<int> levels = GetLevels(upgradables);
    return levels.empty() ? -1 : std::ranges::min(levels);
}

template <IUnlockLevel T>
[[nodiscard]] bool HasUpgradeOnLevel(const std::vector<std::shared_ptr<T>>& upgradables, int level) {
    return std::ranges::any_of(upgradables,
                               [level](const auto& entry) { return entry && entry->UnlockLevel() == level; });
}

} // namespace UnlockHelpers

enum class UpgradeStepState { Unlocked, Current, NextAndAvailable, Next, Locked };
BOOST_DESCRIBE_ENUM(UpgradeStepState, Unlocked, Current, NextAndAvailable, Next, Locked)

namespace UpgradeExtensions {

[[nodiscard]] std::optional<UpgradeStep> TryGetUpgradeStepForLevel(std::span<const UpgradeStep> steps, int level);
[[nodiscard]] std::vector<int> GetLevels(std::span<const UpgradeStep> steps);

/// The steps at which the multiplier changes.
[[nodiscard]] std::vector<UpgradeStep> GetMultiplierUpgradeSteps(std::span<const UpgradeStep> steps);

/// How each of the selected levels is shown to a player at `currentLevel` who holds these coins and tokens.
[[nodiscard]] std::vector<UpgradeStepState> GetSelectedStepStates(std::span<const UpgradeStep> steps,
                                                                  std::span<const int> selectedLevels, int currentLevel,
                                                                  int coins, int tokens, bool isUpgrading);

} // namespace UpgradeExtensions

/// Texts for analytics: the names of the properties, sorted and joined with commas.
namespace MissionDataExtensions {

[[nodiscard]] std::string GetMissionType(const GameplayMissionData& mission);
[[nodiscard]] std::string GetConditions(const GameplayMissionData& mission);

} // namespace MissionDataExtensions

namespace RewardExtensions {

/// "5", or "5-10".
[[nodiscard]] std::string ToFormattedString(const WeightedReward& reward);

} // namespace RewardExtensions

namespace SeasonPassGameDataExtensions {

/// The ticks of the start date as text; nothing when the date does not parse.
[[nodiscard]] std::optional<std::string> TryGetId(const SeasonGameData& season);

} // namespace SeasonPassGameDataExtensions

namespace TrialExtensions {

[[nodiscard]] std::string GetId(const TrialSchedule& schedule);

/// Reads the dates of trial schedules, day first, and also the 12-hour form with "AM" or "PM" that the introduction
/// trial's start is written in.
[[nodiscard]] std::optional<DateTime> TryParseStartDate(std::string_view text);

} // namespace TrialExtensions

} // namespace kestrel::gamedata
