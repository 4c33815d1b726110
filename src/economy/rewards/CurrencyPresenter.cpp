/*
 * Works out the amount that a currency bar shows: the stored count less the granted rewards that
 * are still waiting to be shown. AddUnclaimedCurrency and RemoveUnclaimedCurrency edit one list,
 * which PerGame supplies along with the signal, and ReadCurrency subtracts that list anew at each
 * call. An added result lowers the amount until an equal one is removed.
 */
#include "economy/rewards/CurrencyPresenter.h"

#include "core/logging/Logs.h"
#include "engine/base/Runtime.h"
#include "gamedata/DataTags.h"

namespace kestrel::economy {
namespace {

struct Presentation {
    std::vector<ClaimResult> UnclaimedRewards;
    Signal<> Changed;
};

bool IsTracked(DataTag currency) {
    return currency == DataTags::Currencies::Coin || currency == DataTags::Currencies::Key;
}

} // namespace

int CurrencyPresenter::ReadCurrency(DataTag currencyTag, profile::PlayerProfile& playerProfile) {
    if (!IsTracked(currencyTag)) {
        return 0;
    }
    int shown = playerProfile.ShopProfile().GetOrAddCurrency(currencyTag).Count;
    for (const ClaimResult& result : PerGame<Presentation>().UnclaimedRewards) {
        // With 150 coins stored and coin results of 30 and 20 waiting, 100 is shown. A waiting key
        // result subtracts 0 from the coins.
        shown = SaturatingDifference(shown, result.ClaimType == currencyTag ? result.ClaimedReward.Value : 0);
    }
    return shown;
}

void CurrencyPresenter::AddUnclaimedCurrency(const ClaimResult& claimResult) {
    if (claimResult.ClaimType == DataTag::None) {
        Logs::Default().Warning("Adding a claimed reward with type none, did you add the correct thing?");
    }
    std::vector<ClaimResult>& unclaimed = PerGame<Presentation>().UnclaimedRewards;
    if (IsTracked(claimResult.ClaimType) && std::ranges::count(unclaimed, claimResult) == 0) {
        unclaimed.push_back(claimResult);
        // Not raised for a duplicate or an untracked currency, as neither changes the list.
        OnPresentationChanged().Raise();
    }
}

void CurrencyPresenter::RemoveUnclaimedCurrency(const ClaimResult& claimResult) {
    if (claimResult.ClaimType == DataTag::None) {
        Logs::Default().Warning("ClaimType none can not be removed.");
    } else if (!IsTracked(claimResult.ClaimType)) {
        Logs::Default().Error(fmt::format("No unclaimed reward registered with claim type: {}", claimResult.ClaimType));
    }
    // Runs after the messages above too, but finds nothing then, since adding keeps untracked
    // types out.
    std::erase(PerGame<Presentation>().UnclaimedRewards, claimResult);
}

Signal<>& CurrencyPresenter::OnPresentationChanged() {
    return PerGame<Presentation>().Changed;
}

} // namespace kestrel::economy
