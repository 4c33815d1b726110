#pragma once
// The player's money. Every operation throws ArgumentException for a tag that is no currency. Callers test what the
// player can pay; a count still stops at zero when spent and at the largest value when added to, and never wraps.

#include "engine/base/Signal.h"
#include "profile/parts/PlayerTimersProfile.h"

namespace kestrel::profile {

class PlayerShopProfile : public ProfilePart<ShopProfile> {
public:
    PlayerShopProfile(ShopProfile& record, const PlayerTimersProfile& timers) : ProfilePart(record), _timers(timers) {}

    [[nodiscard]] bool HasPurchasedStarterPack() const { return _record.HasPurchasedStarterPack; }
    void SetHasPurchasedStarterPack(bool purchased) { Change().HasPurchasedStarterPack = purchased; }
    [[nodiscard]] std::vector<CurrencyPair>& Wallet() const { return Present(_record.Wallet); }
    CurrencyPair GetOrAddCurrency(DataTag dataTag) const { return Pair(dataTag); }
    /// Raises no event.
    CurrencyPair AddCurrency(DataTag dataTag, int count);
    CurrencyPair SpendCurrency(DataTag dataTag, engine::Cost amount);
    /// The count that pays a price in `dataTag`, for a payment to take from (economy::Pay), which marks the part
    /// changed when it takes.
    [[nodiscard]] engine::Count& Balance(DataTag dataTag) { return Pair(dataTag).Count; }

    void AddIncrementalPurchase(int identifier);
    void RemoveIncrementalPurchase(int identifier) { Present(Change().IncrementalPurchases).erase(identifier); }
    /// The next of an item's price steps; they start again once the item's timer is gone.
    int GetPriceForIncrementalPurchase(int identifier, std::span<const int> prices);

private:
    friend class PlayerCurrencyProfile;
    CurrencyPair& Pair(DataTag dataTag) const;

    const PlayerTimersProfile& _timers;
};

/// The wallet's face for coins and keys, which tells the screens of each change that it makes.
class PlayerCurrencyProfile {
public:
    PlayerCurrencyProfile(PlayerShopProfile& shop, const CoreRunData& incompleteRun)
        : _shop(shop), _incompleteRun(incompleteRun) {}

    bool IsDirty = false;
    Signal<> OnCurrencyUpdatedEvent;

    [[nodiscard]] int Coins() const;
    [[nodiscard]] int Keys() const;
    void SetCoins(int count);
    void SetKeys(int count);
    CurrencyPair GetOrAddCurrency(DataTag dataTag) const { return _shop.GetOrAddCurrency(dataTag); }
    CurrencyPair SetOrAddCurrency(DataTag dataTag, int count, bool isDelta);
    /// What the run in progress has gathered, as of its last snapshot.
    [[nodiscard]] int IncompleteRunCoins() const { return _incompleteRun.Coins; }
    [[nodiscard]] int IncompleteRunKeys() const { return _incompleteRun.Keys; }

private:
    PlayerShopProfile& _shop;
    const CoreRunData& _incompleteRun;
};

} // namespace kestrel::profile
