#pragma once

#include "economy/rewards/ClaimResult.h"
#include "gamedata/DataTags.h"
#include "ui/library/UIScreen.h"

#include <span>

namespace kestrel::economy {
class IMysteryBoxProvider;
class IMysteryBoxRewardProvider;
class IRewardService;
} // namespace kestrel::economy

namespace kestrel::ui {

/// Picks how a list of rewards that were just granted is shown. Every mystery box in the list has its contents drawn
/// and granted, whether or not it is the one shown; the first rider, board or box unlock is presented on its own
/// screen; coins and keys that no screen will present are taken out of the not-yet-shown registry, so that the top
/// bar equals the wallet. A list without unlocks goes to the mystery-box rewards screen, with the overview when it
/// holds more than one result.
class RewardSequence {
public:
    using Dependencies =
        Needs<const economy::IMysteryBoxProvider&, economy::IMysteryBoxRewardProvider&, economy::IRewardService&>;
    RewardSequence(const economy::IMysteryBoxProvider& mysteryBoxProvider,
                   economy::IMysteryBoxRewardProvider& mysteryBoxRewardProvider, economy::IRewardService& rewardService)
        : _mysteryBoxProvider(mysteryBoxProvider),
          _mysteryBoxRewardProvider(mysteryBoxRewardProvider),
          _rewardService(rewardService) {}

    /// Shows the screens on `layout`; the rider and board unlock screens load the rider details there too.
    void PresentReward(std::span<const economy::ClaimResult> claimResults,
                       DataTag layout = DataTags::Layouts::MainMenu);

private:
    const economy::IMysteryBoxProvider& _mysteryBoxProvider;
    economy::IMysteryBoxRewardProvider& _mysteryBoxRewardProvider;
    economy::IRewardService& _rewardService;
};

} // namespace kestrel::ui
