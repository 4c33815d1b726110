/*
 * Joins three sources: the riders of the game data, the configured characters behind the names
 * interface, and the player's profile, which holds what is unlocked, seen and levelled. The
 * constructor copies the game data into a catalogue and notes which level reward unlocks which
 * rider; later queries search that catalogue by tag. Changes go straight into the profile, and an
 * unlock is also announced on the event bus.
 */
#include "economy/riders/RiderService.h"

#include "economy/Catalogues.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"
#include "ui/localization/Localization.h"
#include "ui/localization/LocalizationHelper.h"

namespace kestrel::economy {

RiderService::RiderService(profile::PlayerProfile& profile, std::span<const Rider> riders,
                           std::shared_ptr<const IRiderNames> names, IMetaEventBus& eventBus, bool enableDebugging,
                           std::span<const gamedata::LadderStep> levelRewards)
    : _profile(profile), _names(std::move(names)), _eventBus(eventBus) {
    for (const Rider& rider : riders) {
        catalogue::Add(_allRiderData, rider);
        // Each rider that the game data names is found among those that the content builds.
        std::ignore = _names->ValidRiderOrDefault(rider.DataTag);
    }
    for (const gamedata::LadderStep& step : levelRewards) {
        for (const gamedata::Reward& reward : step.Rewards) {
            const auto [base, item] = Currencies::GetCurrencyTypes(reward.RewardType);
            if (base == DataTags::Currencies::RiderUnlock && item != DataTag::None) {
                // Should two steps unlock the same rider, the first one in the list keeps its
                // place, because emplace does not overwrite. The step's score is taken as the
                // level.
                _levelOfRider.emplace(item, step.Score);
            }
        }
    }
    if (!enableDebugging) {
        return;
    }
    for (const DataTag tag : _names->RiderTags()) {
        // Only characters without a record are added, so real game data is never replaced by a
        // placeholder.
        if (!catalogue::Find(_allRiderData, tag)) {
            _allRiderData.push_back(
                {.DataTag = tag, .Available = true, .RiderUpgradeSteps = catalogue::PlaceholderSteps()});
        }
    }
}

Rider RiderService::GetRider(DataTag rider) const {
    // An unconfigured tag is first swapped for the default character's, so the exception comes
    // only when the resulting tag has no record. The other lookups here search for the tag as
    // given and answer an unknown one with a fallback value.
    const Rider* record = catalogue::Find(_allRiderData, _names->ValidRiderOrDefault(rider));
    if (!record) {
        throw KeyNotFoundException(fmt::format("The game data has no rider {}", rider));
    }
    return *record;
}

void RiderService::SetRiderUnlocked(DataTag rider, bool unlocked) {
    _profile.RidersProfile().SetRiderUnlock(rider, unlocked);
    if (unlocked) {
        // Raised after the profile has changed, so a listener that asks about the rider finds the
        // new state.
        _eventBus.Raise(UnlockEvent{.Datatag = rider, .Name = GetRiderName(rider)});
    }
}

int RiderService::GetRiderMaxLevel(DataTag rider) const {
    const Rider* record = catalogue::Find(_allRiderData, rider);
    return record ? catalogue::MaxLevel(record->RiderUpgradeSteps) : 0;
}

int RiderService::GetAmountOfTokensNeededToReachMaxLevel(DataTag rider) const {
    const Rider* record = catalogue::Find(_allRiderData, rider);
    return record ? catalogue::TokensToMaxLevel(record->RiderUpgradeSteps, GetRiderLevel(rider)) : 0;
}

void RiderService::UnlockInitialRiders() {
    for (const Rider& rider : _allRiderData) {
        // Writes the locked state too: a rider that does not start unlocked is set to locked in
        // the profile.
        SetRiderUnlocked(rider.DataTag, rider.Unlocked);
    }
}

std::vector<DataTag> RiderService::GetAllRidersOfUnlockType(UnlockType unlockType) const {
    return catalogue::OfUnlockType(_allRiderData, unlockType);
}

std::vector<DataTag> RiderService::GetAllUnlockedRidersForMysteryBox(DataTag mysteryBox) const {
    return catalogue::OfUnlockType(_allRiderData, catalogue::UnlockTypeOfBox(mysteryBox));
}

UnlockType RiderService::GetUnlockTypeForRider(DataTag rider) const {
    const Rider* record = catalogue::Find(_allRiderData, rider);
    return record ? record->UnlockType : UnlockType::XPReward;
}

std::string RiderService::GetLocalizedUnlockedMessageForRider(DataTag rider) const {
    namespace Text = ui::LocalizationHelper::RiderDetailsKeys;
    // A rider of the level rewards says at which level it waits, and once that level is reached, that it waits there.
    if (const auto level = _levelOfRider.find(rider);
        level != _levelOfRider.end() && GetUnlockTypeForRider(rider) == UnlockType::XPReward) {
        // The stored level is one behind the level in the rewards. For a reward at level 5, a
        // stored 4 gives 4 + 1 >= 5 and the reward is waiting, while a stored 3 gives the message
        // that names level 5.
        return _profile.ProgressionProfile().Level() + 1 >= level->second
                   ? ui::Localization::GetString(Text::UnlockedByLevelReward)
                   : ui::LocalizationHelper::GetStringFormat(Text::UnlockedByLevel, ToText(level->second));
    }
    static constexpr catalogue::UnlockKeys Keys{Text::UnlockedByXP, Text::UnlockedByMysteryBox, Text::UnlockedByAdsBox,
                                                Text::UnlockedBySeasonPass};
    return catalogue::UnlockMessage(Keys, GetUnlockTypeForRider(rider));
}

bool CheckAnyRidersWasntSeen(std::span<const Rider> riders, profile::PlayerProfile& profile) {
    return std::ranges::any_of(riders, [&](const Rider& rider) {
        // Unlocked in the record marks a rider that everyone starts with; the profile tells what
        // this player has unlocked.
        return rider.Available && !rider.Unlocked && profile.RidersProfile().IsRiderUnlocked(rider.DataTag) &&
               !profile.RidersProfile().WasRiderSeen(rider.DataTag);
    });
}

} // namespace kestrel::economy
