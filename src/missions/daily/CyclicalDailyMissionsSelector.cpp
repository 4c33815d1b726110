/*
 * Maps a slot to a difficulty level, then draws at random from that level's missions that pass the
 * requirements. Both public overloads run the same Select template, one per mission family, and
 * Select calls SelectAmong for each attempt. The history is shared with the requirements and is
 * only ever shortened here, so whoever replaces missions has to record the old ones for the cycle
 * to advance.
 */
#include "missions/daily/CyclicalDailyMissionsSelector.h"

#include "core/logging/Logs.h"

#include <fmt/format.h>

namespace kestrel::missions {

using gamedata::MissionDifficultyLevel;

// The requirements are built once, from the history and the profile as returned at this moment.
// The provider and the history are kept by reference and must outlive the selector.
CyclicalDailyMissionsSelector::CyclicalDailyMissionsSelector(
    const DailyMissionsProvider& provider, IMissionHistoryService& history, profile::IProfileService& profileService,
    std::vector<gamedata::MissionSlotDifficultyLevel> slotDifficultyLevels, std::uint64_t seed)
    : _provider(provider),
      _history(history),
      _requirements(MakeSelectionRequirements(history, profileService.PlayerProfile())),
      _slotDifficultyLevels(std::move(slotDifficultyLevels)),
      _random(seed) {}

DataTag CyclicalDailyMissionsSelector::TrySelectMission(const IGameplayMissionsService& missionsService,
                                                        unsigned missionSlotIndex) {
    return Select(missionsService, _provider.Gameplay(), missionSlotIndex);
}

DataTag CyclicalDailyMissionsSelector::TrySelectMission(const IMetaMissionsService& missionsService,
                                                        unsigned missionSlotIndex) {
    return Select(missionsService, _provider.Meta(), missionSlotIndex);
}

// Falls back to Easy after logging when the index has no entry. With three entries, indexes 0 to 2
// are looked up and index 3 gives Easy.
MissionDifficultyLevel CyclicalDailyMissionsSelector::GetDifficultyLevelForMissionSlotIndex(unsigned index) const {
    if (_slotDifficultyLevels.empty()) {
        Logs::Game().Exception(
            ArgumentOutOfRangeException("The number of available Difficulty Levels for Mission Slots is zero"));
        return MissionDifficultyLevel::Easy;
    }
    if (index >= _slotDifficultyLevels.size()) {
        Logs::Game().Exception(ArgumentOutOfRangeException(
            fmt::format("The Index given {} was larger than the amount of Difficulty Levels for Mission Slots {}",
                        index, _slotDifficultyLevels.size())));
        return MissionDifficultyLevel::Easy;
    }
    return _slotDifficultyLevels[index].DifficultyLevel;
}

template <class T>
DataTag CyclicalDailyMissionsSelector::Select(const IMissionsService<T>& missionsService,
                                              const IMissionsProvider<T>& provider, unsigned missionSlotIndex) {
    const MissionDifficultyLevel level = GetDifficultyLevelForMissionSlotIndex(missionSlotIndex);
    const std::vector<T> candidates = provider.GetAllMissionsOfDifficultyLevel(level);
    const ActiveMissions<T> current = missionsService.GetMissions();
    // The draw comes before any look at the history, so a level is cleared only once nothing in it
    // passes.
    if (const DataTag chosen = SelectAmong(current, candidates); chosen != DataTag::None) {
        return chosen;
    }
    std::vector<DataTag> ids;
    for (const T& candidate : candidates) {
        ids.push_back(candidate.MissionId);
    }
    // One recorded mission of the level is enough to clear all of the level's ids. The current
    // missions still count in the second draw, so it can also end in None.
    if (_history.DoesHistoryContainsAnyOfTheMissions(ids)) {
        // The level is used up: it starts its cycle again, and nothing easier is tried.
        _history.ClearMissionsFromHistory(ids);
        return SelectAmong(current, candidates);
    }
    if (level == MissionDifficultyLevel::Easy) {
        return DataTag::None;
    }
    Logs::Game().Warning(fmt::format("There was not enough missions for difficulty level {} available. As a fallback, "
                                     "we will select a mission on lower difficulty.",
                                     EnumName(level)));
    // Counts down through the enum's values to 0: a level of value 2 tries 1, then 0. These levels
    // are drawn as they stand, without clearing their missions from the history.
    for (int easier = static_cast<int>(level) - 1; easier >= 0; --easier) {
        const DataTag chosen =
            SelectAmong(current, provider.GetAllMissionsOfDifficultyLevel(static_cast<MissionDifficultyLevel>(easier)));
        if (chosen != DataTag::None) {
            return chosen;
        }
    }
    return DataTag::None;
}

template <class T>
DataTag CyclicalDailyMissionsSelector::SelectAmong(const ActiveMissions<T>& current,
                                                   const std::vector<T>& missionsWithDifficulty) {
    std::vector<DataTag> passing;
    for (const T& candidate : missionsWithDifficulty) {
        const bool passes = std::ranges::all_of(_requirements, [&](const auto& requirement) {
            return requirement->IsRequirementFulfilled(current, candidate);
        });
        if (passes) {
            passing.push_back(candidate.MissionId);
        }
    }
    // Returning before the draw leaves the random sequence unmoved by an attempt that finds
    // nothing, and keeps the index below from reaching into an empty list.
    if (passing.empty()) {
        return DataTag::None;
    }
    // The upper bound must be exclusive for the index to stay inside: three passing missions allow
    // 0, 1 or 2.
    return passing[static_cast<std::size_t>(_random.Range(0, static_cast<int>(passing.size())))];
}

} // namespace kestrel::missions
