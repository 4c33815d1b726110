#pragma once

#include "engine/base/Random.h"
#include "missions/daily/DailyMissionsProvider.h"
#include "missions/daily/IDailyMissionSelector.h"
#include "missions/daily/MissionSelectionRequirements.h"
#include "profile/ProfileService.h"

namespace kestrel::missions {

/// Draws uniformly among the missions of the slot's difficulty that pass the requirements. When the history has used
/// a level up, that level's missions leave the history and the cycle starts again; when a level has nothing for other
/// reasons, the easier levels are tried.
class CyclicalDailyMissionsSelector final : public IDailyMissionSelector {
public:
    /// The draws follow `seed`, which the game takes from its own seed, so that one seed gives the same dailies
    /// without moving the run's random sequence.
    CyclicalDailyMissionsSelector(const DailyMissionsProvider& provider, IMissionHistoryService& history,
                                  profile::IProfileService& profileService,
                                  std::vector<gamedata::MissionSlotDifficultyLevel> slotDifficultyLevels,
                                  std::uint64_t seed);

    DataTag TrySelectMission(const IGameplayMissionsService& missionsService, unsigned missionSlotIndex) override;
    DataTag TrySelectMission(const IMetaMissionsService& missionsService, unsigned missionSlotIndex) override;

    [[nodiscard]] gamedata::MissionDifficultyLevel GetDifficultyLevelForMissionSlotIndex(unsigned index) const;

private:
    template <class T>
    DataTag Select(const IMissionsService<T>& missionsService, const IMissionsProvider<T>& provider,
                   unsigned missionSlotIndex);
    template <class T>
    DataTag SelectAmong(const ActiveMissions<T>& current, const std::vector<T>& missionsWithDifficulty);

    const DailyMissionsProvider& _provider;
    IMissionHistoryService& _history;
    std::vector<std::unique_ptr<IMissionSelectionRequirement>> _requirements;
    std::vector<gamedata::MissionSlotDifficultyLevel> _slotDifficultyLevels;
    Random _random;
};

} // namespace kestrel::missions
