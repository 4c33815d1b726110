#pragma once

#include "economy/shop/v2/ShopV2Models.h"
#include "engine/base/DateTime.h"
#include "engine/tasks/Task.h"

namespace kestrel::economy::shopv2 {

/// What a product's cost asks of the player before the product is granted.
class IPurchaseFlow {
public:
    virtual ~IPurchaseFlow() = default;
    /// True when the player has paid.
    [[nodiscard]] virtual Task<bool> TryRunPurchaseFlow(CostInfoModel costInfo) = 0;
};

/// Asks for nothing. Every cost of the second shop is paid so, adverts and prices included.
class FreePurchaseFlow final : public IPurchaseFlow {
public:
    Task<bool> TryRunPurchaseFlow(CostInfoModel) override { return TaskFromResult(true); }
};

/// The end of a claimed product's refresh timer: the next `refreshHour` o'clock of the servers' day after `now`.
/// Throws ArgumentOutOfRangeException for an hour outside 0 to 23.
[[nodiscard]] DateTime GetRefreshDateTime(int refreshHour, DateTime now);

} // namespace kestrel::economy::shopv2
