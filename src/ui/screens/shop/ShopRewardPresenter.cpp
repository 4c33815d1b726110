#include "ui/screens/shop/ShopRewardPresenter.h"

#include "economy/rewards/CurrencyPresenter.h"
#include "ui/library/UILayouts.h"

namespace kestrel::ui {

void ShopRewardPresenter::Present(std::span<const economy::ClaimResult> claimResults) {
    _sequence.PresentReward(claimResults, DataTags::Layouts::MainMenu);
    if (UILayouts::Get(DataTags::Layouts::MainMenu).Contains(DataTags::Screens::MysteryBoxRewards)) {
        return;
    }
    for (const economy::ClaimResult& result : claimResults) {
        if (result.ClaimType == DataTags::Currencies::Coin || result.ClaimType == DataTags::Currencies::Key) {
            economy::CurrencyPresenter::RemoveUnclaimedCurrency(result);
        }
    }
}

} // namespace kestrel::ui
