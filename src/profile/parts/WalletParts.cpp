/*
 * Finds and changes the amounts in the player's wallet and prices items by how often they were
 * bought. Amounts are reached through PlayerShopProfile::Pair, which checks the tag and hands out
 * the live entry. PlayerCurrencyProfile keeps no amounts of its own: it writes into the shop's
 * entry and then tells its listeners.
 */
#include "profile/parts/WalletParts.h"

#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"

namespace kestrel::profile {

// Adds an entry of 0 for a currency that the wallet lacks, without marking the part changed. The
// reference lasts until the wallet grows, so don't hold it across a call for another currency.
CurrencyPair& PlayerShopProfile::Pair(DataTag dataTag) const {
    if (!Currencies::CurrencyExists(dataTag)) {
        throw ArgumentException(fmt::format("{} is not a valid currency!", dataTag));
    }
    std::vector<CurrencyPair>& wallet = Wallet();
    const auto found = std::ranges::find(wallet, dataTag, &CurrencyPair::DataTag);
    return found != wallet.end() ? *found : wallet.emplace_back(dataTag, 0);
}

CurrencyPair PlayerShopProfile::AddCurrency(DataTag dataTag, int count) {
    CurrencyPair& pair = Pair(dataTag);
    pair.Count += count;
    IsDirty = true;
    return pair;
}

CurrencyPair PlayerShopProfile::SpendCurrency(DataTag dataTag, engine::Cost amount) {
    CurrencyPair& pair = Pair(dataTag);
    static_cast<void>(pair.Count.Pay(amount));
    IsDirty = true;
    return pair;
}

void PlayerShopProfile::AddIncrementalPurchase(int identifier) {
    ++Present(Change().IncrementalPurchases)[identifier];
}

int PlayerShopProfile::GetPriceForIncrementalPurchase(int identifier, std::span<const int> prices) {
    if (prices.empty()) {
        throw ArgumentException("An item without price steps cannot be priced");
    }
    // Whether the timer is still registered decides, not whether it has expired: an expired one
    // keeps the steps until it is removed.
    if (!_timers.Timers().contains(identifier)) {
        RemoveIncrementalPurchase(identifier);
    }
    const Count* bought = Present(_record.IncrementalPurchases).Find(identifier);
    // Clamped so that the last step repeats: with prices 100, 200, 400, no purchase gives 100, two
    // give 400, and so do five.
    return prices[std::clamp(bought ? bought->Value() : 0, 0, static_cast<int>(prices.size()) - 1)];
}

int PlayerCurrencyProfile::Coins() const {
    return GetOrAddCurrency(DataTags::Currencies::Coin).Count;
}
int PlayerCurrencyProfile::Keys() const {
    return GetOrAddCurrency(DataTags::Currencies::Key).Count;
}
void PlayerCurrencyProfile::SetCoins(int count) {
    SetOrAddCurrency(DataTags::Currencies::Coin, count, false);
}
void PlayerCurrencyProfile::SetKeys(int count) {
    SetOrAddCurrency(DataTags::Currencies::Key, count, false);
}

CurrencyPair PlayerCurrencyProfile::SetOrAddCurrency(DataTag dataTag, int count, bool isDelta) {
    CurrencyPair& pair = _shop.Pair(dataTag);
    pair.Count = isDelta ? pair.Count + count : Count(count);
    // This marks the currency part, not the shop that owns the wallet, so a save must look at both
    // flags.
    IsDirty = true;
    // A listener may make the wallet grow.
    const CurrencyPair result = pair;
    OnCurrencyUpdatedEvent.Raise();
    return result;
}

} // namespace kestrel::profile
