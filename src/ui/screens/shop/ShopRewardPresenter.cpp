/*
 * Routes a purchase's claim results to the reward screen or to the shared reward sequence. Present
 * tries the single-reward path first and stops when that succeeds, so the same results are not
 * shown twice.
 */
#include "ui/screens/shop/ShopRewardPresenter.h"

#include "economy/rewards/CurrencyPresenter.h"
#include "economy/rewards/RewardService.h"
#include "ui/library/UILayouts.h"
#include "ui/widgets/RewardWidgets.h"

namespace kestrel::ui {
namespace {

namespace Currencies = DataTags::Currencies;

bool IsUnlock(DataTag claimType) {
    return claimType == Currencies::RiderUnlock || claimType == Currencies::BoardUnlock ||
           claimType == Currencies::MysteryBoxUnlock;
}

} // namespace

bool ShopRewardPresenter::TryPresentAlone(std::span<const economy::ClaimResult> claimResults) const {
    const UILayoutCommands menu = UILayouts::Get(DataTags::Layouts::MainMenu);
    if (claimResults.size() != 1 || IsUnlock(claimResults.front().ClaimType) ||
        !menu.Contains(DataTags::Screens::ScreenReward)) {
        // The size is tested first, so front() is not called on an empty span; an empty claim
        // therefore goes on to the sequence.
        return false;
    }
    std::optional<economy::RewardLayoutData> layoutData = _rewardService.TryGetRewardLayoutData(claimResults.front());
    if (!layoutData) {
        return false;
    }
    auto context = std::make_shared<RewardContext>();
    context->LayoutData = std::move(*layoutData);
    context->ClaimResult = claimResults.front();
    menu.Show(DataTags::Screens::ScreenReward, std::move(context));
    return true;
}

void ShopRewardPresenter::Present(std::span<const economy::ClaimResult> claimResults) {
    if (TryPresentAlone(claimResults)) {
        return;
    }
    _sequence.PresentReward(claimResults, DataTags::Layouts::MainMenu);
    // A layout with the MysteryBoxRewards screen skips the loop below. Without it, a coin, a key
    // and a board unlock lead to two RemoveUnclaimedCurrency calls, one each for the coin and the
    // key.
    if (UILayouts::Get(DataTags::Layouts::MainMenu).Contains(DataTags::Screens::MysteryBoxRewards)) {
        return;
    }
    for (const economy::ClaimResult& result : claimResults) {
        if (result.ClaimType == Currencies::Coin || result.ClaimType == Currencies::Key) {
            economy::CurrencyPresenter::RemoveUnclaimedCurrency(result);
        }
    }
}

} // namespace kestrel::ui
