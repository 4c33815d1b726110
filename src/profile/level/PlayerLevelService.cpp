/*
 * Applies experience and level changes to the progression part of the live profile and announces
 * them afterwards. Costs come from the configured steps, where reaching level n from the one below
 * costs entry n - 1. The queries work from the stored level and experience and change nothing, so
 * callers can look ahead before they take a level.
 */
#include "profile/level/PlayerLevelService.h"

#include <algorithm>

namespace kestrel::profile {

// Binds _progression to the part inside the service's profile, which must therefore outlive this
// object.
PlayerLevelService::PlayerLevelService(IProfileService& profileService, LevelProgression progressConfig,
                                       IMetaEventBus& eventBus)
    : _progression(profileService.PlayerProfile().ProgressionProfile()),
      _progressConfig(std::move(progressConfig)),
      _eventBus(eventBus) {}

// Stored before the signal is raised, so that a listener that reads XP() sees the new total.
void PlayerLevelService::AddXp(int value, XpSource source) {
    _progression.AddXp(value, source);
    OnAddXpEvent.Raise(value, source);
}

void PlayerLevelService::SetLevel(int value) {
    _progression.SetLevel(value);
    AnnounceLevel();
}

void PlayerLevelService::LevelUp(int consumedXp) {
    _progression.LevelUp(consumedXp);
    AnnounceLevel();
}

// Called after the level is stored. The event counts from 1: index 4 is announced as level 5.
void PlayerLevelService::AnnounceLevel() {
    OnLevelUpEvent.Raise();
    _eventBus.Raise(LevelReachedEvent{.LevelReached = static_cast<std::uint32_t>(LevelIndex()) + 1});
}

void PlayerLevelService::UpdateLevel() {
    if (const int need = GetXpRequirementForNextLevel(); XP() >= need) {
        LevelUp(need);
    }
}

int PlayerLevelService::GetXpRemainingToNextLevel() const {
    return SaturatingDifference(GetXpRequirementForNextLevel(), XP());
}

int PlayerLevelService::GetXpRequirementForNextLevel() const {
    // At index 0 this asks for level 1, which is the first entry of the table.
    return GetProgressRequiredFor(SaturatingSum(LevelIndex(), 1));
}

bool PlayerLevelService::HasPendingLevelUp() const {
    return CalculateNextLevel(LevelIndex(), XP()).Level > LevelIndex();
}

int PlayerLevelService::GetProgressRequiredFor(int level) const {
    return level >= 1 && level <= MaxProgression() ? _progressConfig.LevelSteps[level - 1].XPRequired : 0;
}

// Takes as many levels as the points pay for. With steps of 100 and 150, level 0 and 120 points,
// it pays 100 for level 1, has 20 left, which is less than 150, and returns level 1 with 100
// consumed. Negative points take no level, not even a free one below the table, so the level is
// then returned as it came.
IPlayerLevelService::NextLevel PlayerLevelService::CalculateNextLevel(int currentLevel, int currentPoints) const {
    // Levels below the table cost nothing, however far below it a damaged file puts the player.
    NextLevel next{currentPoints >= 0 ? std::max(currentLevel, 0) : currentLevel, 0};
    while (next.Level < MaxProgression()) {
        const int need = GetProgressRequiredFor(next.Level + 1);
        if (SaturatingDifference(currentPoints, next.ConsumedXp) < need) {
            break;
        }
        ++next.Level;
        next.ConsumedXp = SaturatingSum(next.ConsumedXp, need);
    }
    return next;
}

IPlayerLevelService::LevelProgress IPlayerLevelService::HeldAtLevel(int level, int xp) const {
    // With 130 experience and a need of 100 the bar gets 100 of 100. A need of 0 would cap
    // everything to nothing, so the experience is then passed on uncapped.
    const int required = GetProgressRequiredFor(SaturatingSum(level, 1));
    return {level, required > 0 ? std::min(xp, required) : xp, required};
}

} // namespace kestrel::profile
