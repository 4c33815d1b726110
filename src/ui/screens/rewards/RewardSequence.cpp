/*
 * Turns a list of granted rewards into a single screen. Without an unlock the whole list goes to
 * the rewards screen; otherwise the first unlock decides the screen, after every box in the list
 * has been opened. Along the way the registry of unclaimed currency is matched to what that screen
 * will present: coins and keys beside the unlock are taken out, then those from the shown box are
 * put in.
 */
#include "ui/screens/rewards/RewardSequence.h"

#include "core/logging/Logs.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "economy/rewards/RewardService.h"
#include "ui/library/UILayouts.h"
#include "ui/screens/home/riders/ScreenRiderUnlockReward.h"
#include "ui/screens/rewards/RewardContexts.h"

#include <optional>

namespace kestrel::ui {
namespace {

namespace Currencies = DataTags::Currencies;

bool IsUnlock(const economy::ClaimResult& result) {
    return result.ClaimType == Currencies::RiderUnlock || result.ClaimType == Currencies::BoardUnlock ||
           result.ClaimType == Currencies::MysteryBoxUnlock;
}

bool IsCoinOrKey(const economy::ClaimResult& result) {
    return result.ClaimType == Currencies::Coin || result.ClaimType == Currencies::Key;
}

} // namespace

void RewardSequence::PresentReward(std::span<const economy::ClaimResult> claimResults, DataTag layout) {
    const UILayoutCommands screens = UILayouts::Get(layout);
    // First means first in the list, not first by kind: coin, board, rider shows the board.
    const auto unlock = std::ranges::find_if(claimResults, IsUnlock);
    if (unlock == claimResults.end()) {
        auto context = std::make_shared<ScreenMysteryBoxRewardContext>();
        context->ClaimedRewards.assign(claimResults.begin(), claimResults.end());
        context->ShowMysteryBox = false;
        // Two results or more get the overview, one does not. An empty list also ends up here and
        // is shown without it.
        context->ShowOverview = claimResults.size() > 1;
        screens.Show(DataTags::Screens::MysteryBoxRewards, std::move(context));
        return;
    }

    // Only the first unlock has a screen: whatever else was granted is in the wallet already, and the bar must not
    // wait for a widget that never comes. This goes first, since equal results share one registration.
    for (const economy::ClaimResult& result : claimResults) {
        if (&result != &*unlock && IsCoinOrKey(result)) {
            economy::CurrencyPresenter::RemoveUnclaimedCurrency(result);
        }
    }

    // Every box of the list is opened, or a box after the first unlock would be recorded as won and never paid.
    std::optional<std::vector<economy::ClaimResult>> shownBoxContents;
    for (const economy::ClaimResult& result : claimResults) {
        if (result.ClaimType != Currencies::MysteryBoxUnlock) {
            continue;
        }
        // The box is looked up under the reward's type combined with the box-unlock tag; the
        // context below names the box by the same combination.
        const DataTag box = DataTag::Composite(result.ClaimedReward.RewardType, Currencies::MysteryBoxUnlock);
        const MysteryBox* mysteryBox = _mysteryBoxProvider.TryGetMysteryBox(box);
        if (mysteryBox == nullptr) {
            Logs::Game().ErrorFormat("MysteryBox with DataTag {0} is not supported.", box.Id());
            continue;
        }
        std::vector<economy::ClaimResult> contents =
            _rewardService.ClaimAllInstantly(_mysteryBoxRewardProvider.GetRewardsFromMysteryBox(*mysteryBox));
        // Only the box on show has its coins and keys registered as unclaimed. Contents of the
        // other boxes are granted without being presented, so registering them would leave the bar
        // waiting.
        if (&result == &*unlock) {
            for (const economy::ClaimResult& content : contents) {
                if (IsCoinOrKey(content)) {
                    // Must come after the removal loop: if a coin beside the box equals one inside
                    // it, removing later would take away the registration made here.
                    economy::CurrencyPresenter::AddUnclaimedCurrency(content);
                }
            }
            shownBoxContents = std::move(contents);
        }
    }

    const DataTag rewardType = unlock->ClaimedReward.RewardType;
    if (unlock->ClaimType == Currencies::RiderUnlock) {
        auto context = std::make_shared<RiderUnlockContext>();
        context->Value = DataTag::Composite(rewardType, Currencies::RiderUnlock);
        context->UseTransparentBackground = false;
        screens.Show(DataTags::Screens::RiderUnlockReward, std::move(context));
        screens.Load(DataTags::Screens::RiderDetail);
    } else if (unlock->ClaimType == Currencies::BoardUnlock) {
        auto context = std::make_shared<BoardUnlockRewardContext>();
        context->BoardDataTag = DataTag::Composite(rewardType, Currencies::BoardUnlock);
        screens.Show(DataTags::Screens::BoardUnlockReward, std::move(context));
        screens.Load(DataTags::Screens::RiderDetail);
    } else if (shownBoxContents) {
        auto context = std::make_shared<ScreenMysteryBoxRewardContext>();
        // The size is read before the next line moves the contents away.
        context->ShowOverview = shownBoxContents->size() > 1;
        context->ClaimedRewards = std::move(*shownBoxContents);
        context->mysteryBox = DataTag::Composite(rewardType, Currencies::MysteryBoxUnlock);
        context->ShowMysteryBox = true;
        screens.Show(DataTags::Screens::MysteryBoxRewards, std::move(context));
    }
}

} // namespace kestrel::ui
