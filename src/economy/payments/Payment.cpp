#include "economy/payments/Payment.h"

#include "economy/currencies/IPlayerProgressionDataController.h"
#include "gamedata/DataTags.h"

namespace kestrel::economy {

PaymentOutcome Check(const Payment& payment, const Log& log) {
    for (const Price& price : payment.Prices) {
        if (!price.Held()) {
            return PaymentOutcome::NotHeld;
        }
    }
    for (const Grant& grant : payment.Grants) {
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
        price.Take();
    }
    for (const Grant& grant : payment.Grants) {
        if (grant.Give) {
            grant.Give();
        }
    }
    payment.Save();
    return PaymentOutcome::Paid;
}

Price WalletPrice(IPlayerProgressionDataController& wallet, const profile::PlayerShopProfile& held, DataTag currency,
                  int amount) {
    return {
        .Name = fmt::format("{} {}", amount, DataTags::NameOf(currency)),
        .Held = [&held, currency, amount] { return amount >= 0 && held.GetOrAddCurrency(currency).Count >= amount; },
        .Take = [&wallet, currency, amount] { wallet.SpendCurrency(currency, amount); },
    };
}

} // namespace kestrel::economy
