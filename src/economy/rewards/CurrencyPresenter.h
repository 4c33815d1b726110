#pragma once

#include "economy/rewards/ClaimResult.h"
#include "profile/PlayerProfile.h"

namespace kestrel::economy {

/// The wallet changes at once, but a bar counts a reward only when it has flown there. This keeps the difference, for
/// coins and keys.
struct CurrencyPresenter {
    /// The amount to display; 0 for any other currency.
    [[nodiscard]] static int ReadCurrency(DataTag currencyTag, profile::PlayerProfile& playerProfile);
    /// Registers a granted reward as not yet shown. Two equal results count once.
    static void AddUnclaimedCurrency(const ClaimResult& claimResult);
    static void RemoveUnclaimedCurrency(const ClaimResult& claimResult);
    /// Raised by adding, not by removing.
    [[nodiscard]] static Signal<>& OnPresentationChanged();
};

} // namespace kestrel::economy
