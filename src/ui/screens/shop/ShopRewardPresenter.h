#pragma once

#include "economy/shop/ShopService.h"
#include "ui/screens/rewards/RewardSequence.h"

namespace kestrel::economy {
class IRewardService;
}

namespace kestrel::ui {

/// Shows a purchase's rewards in home. A single reward that is no unlock has the reward screen to itself; anything
/// else goes through the one reward sequence. Coins and keys that no screen of the layout can present are not held
/// back from the bar.
class ShopRewardPresenter final : public economy::IShopRewardPresenter {
public:
    using Dependencies = Needs<RewardSequence&, const economy::IRewardService&>;
    ShopRewardPresenter(RewardSequence& sequence, const economy::IRewardService& rewardService)
        : _sequence(sequence), _rewardService(rewardService) {}

    void Present(std::span<const economy::ClaimResult> claimResults) override;

private:
    [[nodiscard]] bool TryPresentAlone(std::span<const economy::ClaimResult> claimResults) const;

    RewardSequence& _sequence;
    const economy::IRewardService& _rewardService;
};

} // namespace kestrel::ui
