/*
 * Carries out a payment: Pay runs Check, then Take on each price, then each grant's Give, then
 * Save. A failed Check ends Pay before any balance is touched. Prices reach the stored counts only
 * through the callbacks of Balance, and WalletPrice nests them so that the wallet is marked dirty
 * before the controller hears of the spend.
 */
#include "economy/payments/Payment.h"

#include "economy/currencies/IPlayerProgressionDataController.h"
#include "gamedata/DataTags.h"
#include "profile/parts/WalletParts.h"

namespace kestrel::economy {
namespace {

/// The one place where a price is taken.
void Take(const Price& price) {
    // Holds must have passed for this price first: it turns down an empty Amount, which is
    // dereferenced here without a test.
    engine::Cost left = *price.Amount;
    for (const Balance& balance : price.From) {
        if (left.Paid()) {
            return;
        }
        engine::Count* const held = balance.Held();
        if (!held) {
            continue;
        }
        // Copied because Pay changes the stored count in place. With a price of 500 and balances
        // of 300 and 400, the first drops to 0 and leaves 200, and the second drops to 200. A
        // balance that gave nothing raises no Spent.
        const engine::Count before = *held;
        left = held->Pay(left);
        if (balance.Spent && *held != before) {
            balance.Spent(before);
        }
    }
}

} // namespace

PaymentOutcome Check(const Payment& payment, const Log& log) {
    for (const Price& price : payment.Prices) {
        if (!Holds(price)) {
            return PaymentOutcome::NotHeld;
        }
    }
    for (const Grant& grant : payment.Grants) {
        // A grant without Prepare counts as ready. The first refusal ends the check, when earlier
        // grants have already been prepared.
        if (const std::optional<std::string> refused = grant.Prepare ? grant.Prepare() : std::nullopt) {
            log.Error(fmt::format("{}, and nothing is taken: {}", payment.Refused, *refused));
            return PaymentOutcome::NotGranted;
        }
    }
    return PaymentOutcome::Paid;
}

PaymentOutcome Pay(const Payment& payment, const Log& log) {
    if (const PaymentOutcome checked = Check(payment, log); checked != PaymentOutcome::Paid) {
        return checked;
    }
    for (const Price& price : payment.Prices) {
        Take(price);
    }
    for (const Grant& grant : payment.Grants) {
        if (grant.Give) {
            grant.Give();
        }
    }
    // Called without a test, unlike Give, so the payment must set it: an empty std::function
    // throws, and by now the prices are taken.
    payment.Save();
    return PaymentOutcome::Paid;
}

bool Holds(const Price& price) {
    if (!price.Amount) {
        return false;
    }
    engine::Count held = 0;
    for (const Balance& balance : price.From) {
        if (const engine::Count* const count = balance.Held()) {
            // A count below 0 is taken as 0 so that it cannot eat into the other balances: -50 and
            // 200 hold 200 together, not 150.
            held += std::max(*count, engine::Count(0));
        }
    }
    return held >= price.Amount->Amount();
}

Balance WalletBalance(profile::PlayerShopProfile& wallet, DataTag currency,
                      std::function<void(engine::Count before)> spent) {
    // Both callbacks keep a reference to the wallet, so a Balance must not outlive it.
    return {
        .Held = [&wallet, currency] { return &wallet.Balance(currency); },
        .Spent =
            [&wallet, spent = std::move(spent)](engine::Count before) {
                wallet.IsDirty = true;
                if (spent) {
                    spent(before);
                }
            },
    };
}

Price WalletPrice(IPlayerProgressionDataController& wallet, profile::PlayerShopProfile& held, DataTag currency,
                  engine::Count amount) {
    return {
        .Name = fmt::format("{} {}", amount, DataTags::NameOf(currency)),
        .Amount = engine::Cost::Of(amount),
        .From = {WalletBalance(held, currency,
                               [&wallet, currency](engine::Count before) { wallet.CurrencySpent(currency, before); })},
    };
}

} // namespace kestrel::economy
