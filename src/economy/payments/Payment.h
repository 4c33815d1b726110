#pragma once
// The one way that the player spends. Whatever the price (coins, keys, tokens, a trial's ticket) and whatever it buys
// (a shop item, a box, an upgrade, a revive, a trial's run), a payment first makes sure of every grant and loads what
// each needs, then takes every price, then grants, then saves: a purchase that cannot be granted whole takes nothing.

#include "core/logging/Log.h"
#include "engine/base/Count.h"
#include "gamedata/DataTag.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::profile {
class PlayerShopProfile;
} // namespace kestrel::profile

namespace kestrel::economy {

class IPlayerProgressionDataController;

/// A stored count that pays a price: the wallet's coins or keys, a trial's tickets, the keys of the run in progress.
struct Balance {
    /// Asked again at each use, as a listener may move the count; none when there is no such count, which holds 0.
    std::function<engine::Count*()> Held;
    std::function<void(engine::Count before)> Spent; ///< Tells whoever shows it (may be empty).
};

/// What one payment takes: an amount that cannot be below 0, from one or more balances in order. Only Pay takes it,
/// and none of them ever goes below 0.
struct Price {
    std::string Name;                   ///< For the player's log: "1500 Currencies.Coin".
    std::optional<engine::Cost> Amount; ///< None for an amount below 0, which no one can pay.
    std::vector<Balance> From;          ///< The first pays what it holds, the next the rest, and so on.
};

/// One thing that a payment buys. `Prepare` makes sure that it can be granted now, and loads or draws what the grant
/// needs; it gives the reason when it cannot, and changes nothing that is stored. `Give` then grants it.
struct Grant {
    std::string Name;
    std::function<std::optional<std::string>()> Prepare;
    std::function<void()> Give;
};

struct Payment {
    std::string Refused; ///< How the error begins when a grant cannot be made: "Shop item Coin Pile is not sold".
    std::vector<Price> Prices;
    std::vector<Grant> Grants;
    /// Writes what the payment changed. Every payer gives one: the price and the grants reach the file together.
    std::function<void()> Save;
};

enum class PaymentOutcome {
    Paid,
    NotHeld,    ///< The player cannot pay a price; nothing is taken, and the screens say so.
    NotGranted, ///< A grant cannot be made; nothing is taken, with one error.
};

/// Pays `payment` in the order above. A grant that cannot be prepared is one error on `log`, naming the payment and
/// why, and nothing is taken, granted or saved. A price that is not held takes nothing either and logs nothing.
PaymentOutcome Pay(const Payment& payment, const Log& log);
/// The first two steps of Pay alone, for a price that is paid later (a rewarded video): whether the player holds the
/// prices and every grant can be made, with the same error when one cannot.
PaymentOutcome Check(const Payment& payment, const Log& log);

/// An amount of a currency from the wallet, through the controller that tells the bars. An amount below 0 is a price
/// that is never held.
[[nodiscard]] Price WalletPrice(IPlayerProgressionDataController& wallet, profile::PlayerShopProfile& held,
                                DataTag currency, engine::Count amount);
/// The wallet's count of `currency`, which marks the wallet changed when a payment takes from it; `spent` then tells
/// the screens.
[[nodiscard]] Balance WalletBalance(profile::PlayerShopProfile& wallet, DataTag currency,
                                    std::function<void(engine::Count before)> spent);
/// Whether the balances of `price` hold it together.
[[nodiscard]] bool Holds(const Price& price);

} // namespace kestrel::economy
