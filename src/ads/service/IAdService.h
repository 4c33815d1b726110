#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/Fields.h"
#include "gamedata/DataTag.h"

#include <functional>

namespace kestrel::ads {

/// The names under which the advert network knows the places where the game offers a video.
struct AdPlacementConfig : Asset {
    std::string DebugRewardedAdPlacement = "DebugRewardedVideo";
    std::string ReviveAdPlacement = "ReviveWithAd";
    std::string ShopAdPlacement = "FreeLootBox";
    std::string RefreshDailyMissionsAdPlacement = "RefreshDailyMissions";
    std::string CoinBoxAdPlacement = "CoinBox";
    std::string PlayTrialAdPlacement = "Play_";       ///< Followed by the trial's name.
    std::string DailyAdGiftSlot = "DailyAdGiftSlot_"; ///< Followed by the slot's number in three digits.
    std::string DailyAdGiftRefresh = "DailyAdGiftRefresh";
    KESTREL_FIELDS(DebugRewardedAdPlacement, ReviveAdPlacement, ShopAdPlacement, RefreshDailyMissionsAdPlacement,
                   CoinBoxAdPlacement, PlayTrialAdPlacement, DailyAdGiftSlot, DailyAdGiftRefresh)
};

/// One request for a video. Any callback may be absent.
struct RewardedVideoContext {
    std::string RequestedFromScreen; ///< For the log and analytics.
    std::string Placement;
    std::function<void()> OnSuccess;
    std::function<void()> OnFailure;
    std::function<void()> OnCancel; ///< The player closed the video before the reward.
    /// The screen that is shown meanwhile; none when either is `None`.
    DataTag LoadingLayout;
    DataTag LoadingScreen;
};

class IAdService {
public:
    virtual ~IAdService() = default;

    [[nodiscard]] virtual const AdPlacementConfig& Placements() const = 0;
    /// Does not say that a video is ready.
    [[nodiscard]] virtual bool CanRequestAd(const std::string& placement) const = 0;
    /// Ends in exactly one of the context's callbacks; a refused request calls `OnFailure` at once.
    virtual void RequestRewardedVideoAd(RewardedVideoContext context) = 0;
};

/// Offers no videos.
class NullAdService final : public IAdService {
public:
    explicit NullAdService(std::shared_ptr<AdPlacementConfig> config) : _adPlacementConfig(std::move(config)) {}

    [[nodiscard]] const AdPlacementConfig& Placements() const override { return *_adPlacementConfig; }
    [[nodiscard]] bool CanRequestAd(const std::string&) const override { return false; }
    void RequestRewardedVideoAd(RewardedVideoContext context) override {
        if (context.OnFailure) {
            context.OnFailure();
        }
    }

private:
    std::shared_ptr<AdPlacementConfig> _adPlacementConfig;
};

} // namespace kestrel::ads
