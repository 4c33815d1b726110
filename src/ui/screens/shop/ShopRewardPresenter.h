#pragma once

#include "economy/shop/ShopService.h"
#include "ui/screens/rewards/RewardSequence.h"

namespace kestrel::ui {

/// Shows a purchase's rewards in home through the one reward sequence. Coins and keys that no screen of the layout
/// can present are not held back from the bar.
class ShopRewardPresenter final : public economy::IShopRewardPresenter {
public:
    using Dependencies = Needs<RewardSequence&>;
    explicit ShopRewardPresenter(RewardSequence& sequence) : _sequence(sequence) {}

    void Present(std::span<const economy::ClaimResult> claimResults) override;

private:
    RewardSequence& _sequence;
};

} // namespace kestrel::ui
