/*
 * Grants rewards to the player's profile and gathers what a screen needs to show them. Claim
 * splits a reward's tag into a base currency and an item, and the base picks the part of the
 * profile or the service that takes the grant. The ClaimResult it returns says what was granted,
 * and TryGetRewardLayoutData turns such a result into pictures, texts and upgrade numbers. Those
 * pictures come from maps that the constructor fills from the configs.
 */
#include "economy/rewards/RewardService.h"

#include "core/logging/Logs.h"
#include "economy/boards/BoardService.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/riders/RiderService.h"
#include "economy/upgrades/UpgradeService.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"
#include "gamedata/Grants.h"
#include "ui/localization/LocalizationHelper.h"

namespace kestrel::economy {

// An amount of 0 passes; only one below 0 is refused, with an error in the log.
bool IsPayable(DataTag currency, int amount) {
    if (amount >= 0) {
        return true;
    }
    Logs::Game().Error(fmt::format("A grant of {} {} is refused: a reward never takes from the player", amount,
                                   DataTags::NameOf(currency)));
    return false;
}

bool CanGrant(const Reward& reward, const IMysteryBoxProvider& boxes) {
    // The same limit as in IsPayable, but without the log entry, as this only asks.
    if (reward.Value < 0) {
        return false;
    }
    // When BoxOfUnlock gives None, no box is looked up and IsClaimable alone decides. Otherwise a
    // box that the provider knows also passes if WhyBoxGrantsNothing has no reason against it.
    const DataTag box = gamedata::Grants::BoxOfUnlock(reward.RewardType);
    const MysteryBox* opened = box != DataTag::None ? boxes.TryGetMysteryBox(box) : nullptr;
    return gamedata::Grants::IsClaimable(reward.RewardType) || (opened && !WhyBoxGrantsNothing(*opened));
}

RewardService::RewardService(profile::PlayerProfile& profile, IRiderService& riders, IBoardService& boards,
                             const IUpgradeService& upgrades, const ICurrencyConfig& currencies,
                             const IRiderLadderRewardConfig& rewards)
    : _profile(profile), _riders(riders), _boards(boards), _upgrades(upgrades) {
    // The entries are copied, so later changes to the configs do not show here. Of two entries
    // with the same tag the last one stays.
    for (const CurrencyReference& reference : currencies.References()) {
        _currencyReferences[reference.DataTag] = reference;
    }
    for (const auto& entry : rewards.RewardConfigs()) {
        _portraits[entry.DataTag()] = entry.Icon;
    }
}

ClaimResult RewardService::Claim(const Reward& reward) {
    namespace Tag = DataTags::Currencies;
    if (!IsPayable(reward.RewardType, reward.Value)) {
        return {reward, DataTag::None};
    }
    // The switch needs only the base, while the item says which rider, board or district is meant.
    const auto [base, item] = Currencies::GetCurrencyTypes(reward);
    switch (base) {
    case Tag::Coin:
        _profile.CurrencyProfile().SetOrAddCurrency(base, reward.Value, true);
        break;
    case Tag::Key:
    case Tag::RiderToken:
    case Tag::BoardToken:
        // Stored under the full tag and not the base, which would lose whose tokens they are.
        // Coins above have no item and use the base.
        _profile.ShopProfile().AddCurrency(reward.RewardType, reward.Value);
        break;
    case Tag::RiderUnlock:
        if (_riders.IsRiderUnlocked(item)) {
            // A rider already owned is paid out in tokens instead. The result comes from the inner
            // call, so it names the tokens and their amount and not the unlock that was asked for.
            // Boards below work the same way.
            return Claim({DataTag::Composite(item, Tag::RiderToken), UNLOCK_TO_TOKENS});
        }
        _riders.SetRiderUnlocked(item, true);
        break;
    case Tag::BoardUnlock:
        if (_boards.IsBoardUnlocked(item)) {
            return Claim({DataTag::Composite(item, Tag::BoardToken), UNLOCK_TO_TOKENS});
        }
        _boards.SetBoardUnlocked(item, true);
        break;
    case Tag::GlobalRunBonus:
        // The sum saturates: a bonus that would pass the largest int stays there instead of
        // wrapping round to a negative one.
        _profile.ProgressionProfile().SetGlobalRunBonus(
            SaturatingSum(_profile.ProgressionProfile().GlobalRunBonus(), reward.Value));
        break;
    case Tag::DistrictUnlock:
        _profile.DistrictProfile().SetDistrictUnlock(item, true);
        break;
    case Tag::MysteryBoxUnlock:
        // The result still carries the box unlock as its type and not None, so ClaimAllInstantly
        // keeps it in its list.
        break; // The caller opens the box.
    default:
        // An unknown base changes nothing in the profile, and None tells the caller so.
        return {reward, DataTag::None};
    }
    return {reward, base};
}

// Rewards that granted nothing are left out, so the results can be fewer than the rewards and must
// not be matched to them by index. One refusal does not stop the rest.
std::vector<ClaimResult> RewardService::ClaimAllInstantly(std::span<const Reward> rewards) {
    std::vector<ClaimResult> results;
    for (const Reward& reward : rewards) {
        if (const ClaimResult result = Claim(reward); result.ClaimType != DataTag::None) {
            results.push_back(result);
        }
    }
    return results;
}

bool RewardService::TryClaimRiderLadderReward(const std::string& id, DataTag rider, const Reward& reward,
                                              ClaimResult& claimResult) {
    claimResult = Claim(reward);
    if (claimResult.ClaimType == DataTag::None || _profile.ProgressionProfile().IsRiderLadderRewardClaimed(rider, id)) {
        return false;
    }
    _profile.ProgressionProfile().ClaimRiderLadderReward(rider, id);
    return true;
}

bool RewardService::TryClaimPlayerLadderReward(const std::string& id, const Reward& reward, ClaimResult& claimResult) {
    claimResult = Claim(reward);
    if (claimResult.ClaimType == DataTag::None || _profile.ProgressionProfile().IsPlayerLadderRewardClaimed(id)) {
        return false;
    }
    _profile.ProgressionProfile().ClaimPlayerLadderReward(id);
    return true;
}

std::optional<RewardLayoutData> RewardService::TryGetRewardLayoutData(const ClaimResult& claimResult) const {
    const Reward& reward = claimResult.ClaimedReward;
    const auto [base, item] = Currencies::GetCurrencyTypes(reward);
    // The two lookups use different keys: the currency's look goes by the base, the portrait by
    // the full tag. A reward that lacks either has no layout at all.
    const auto currency = _currencyReferences.find(base);
    const auto portrait = _portraits.find(reward.RewardType);
    if (currency == _currencyReferences.end() || portrait == _portraits.end()) {
        return std::nullopt;
    }
    // An item without upgrade data is no failure: the defaults of UpgradeStepLayoutData fill the
    // name, cost, tokens and state below.
    const UpgradeStepLayoutData upgrade = _upgrades.TryGetUpgradeLayoutData(item).value_or(UpgradeStepLayoutData());
    return RewardLayoutData{
        .RewardDataTag = reward.RewardType,
        .Title =
            ui::Localization::GetString(ui::LocalizationHelper::RewardTitle::GetRewardTitle(claimResult.ClaimType)),
        .Amount = reward.Value,
        .CurrencyIcon = currency->second.Icon,
        .PortraitSprite = portrait->second,
        .CurrencyMaterial = currency->second.Material,
        .RewardName = upgrade.Name,
        .UpgradeTokenCost = upgrade.UpgradeTokensCost,
        .CurrentTokenAmount = upgrade.CurrentTokensAmount,
        .HasReachedMaxLevel = upgrade.State == UpgradeState::Maximized,
    };
}

} // namespace kestrel::economy
