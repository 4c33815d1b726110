#pragma once
// The one way that the player spends. Whatever the price (coins, keys, tokens, a trial's ticket) and whatever it buys
// (a shop item, a box, an upgrade, a revive, a trial's run), a payment first makes sure of every grant and loads what
// each needs, then takes every price, then grants, then saves: a purchase that cannot be granted whole takes nothing.

#include "core/logging/Log.h"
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

/// What one payment takes: an amount from the wallet, or anything else that a payer keeps (a trial's ticket).
struct Price {
    std::string Name;           ///< For the player's log: "1500 Currencies.Coin".
    std::function<bool()> Held; ///< Whether the player can pay it now.
    std::function<void()> Take;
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

/// An amount of a currency from the wallet, through the controller that tells the bars. A negative amount is no price
/// that can be paid.
[[nodiscard]] Price WalletPrice(IPlayerProgressionDataController& wallet, const profile::PlayerShopProfile& held,
                                DataTag currency, int amount);

} // namespace kestrel::economy
