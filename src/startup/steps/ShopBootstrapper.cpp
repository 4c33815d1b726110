/*
 * Binds the shop's catalogue, adverts, reward presenter and service. The catalogue is made at
 * once, while the other three are registered by type for the container to build as single
 * instances. ShopAdverts turns the shop's request for a video into the context that the advert
 * service expects.
 */
#include "startup/steps/ShopBootstrapper.h"

#include "ads/service/IAdService.h"
#include "core/events/MetaEventBus.h"
#include "core/features/FeatureFlags.h"
#include "core/logging/Logs.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/currencies/IPlayerProgressionDataController.h"
#include "economy/rewards/RewardService.h"
#include "economy/season/SeasonPassService.h"
#include "economy/shop/ShopSetup.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataService.h"
#include "profile/ProfileService.h"
#include "profile/timers/TimerService.h"
#include "ui/screens/shop/ShopRewardPresenter.h"

namespace kestrel::startup {
namespace {

/// The shop's videos through the advert service. The spinner meanwhile stands in the run's layout.
class ShopAdverts final : public economy::IShopAdverts {
public:
    using Dependencies = Needs<ads::IAdService&>;
    explicit ShopAdverts(ads::IAdService& adService) : _adService(adService) {}

    // The success callback is moved into the context and passed on; nothing is called or kept
    // here.
    void RequestRewardedVideo(Placement placement, std::function<void()> onSuccess) override {
        const ads::AdPlacementConfig& placements = _adService.Placements();
        ads::RewardedVideoContext context;
        context.RequestedFromScreen = "screen_shop";
        // Any placement other than Shop uses the coin box's advert placement, so a new enum value
        // would land there unless it gets a case of its own.
        context.Placement = placement == Placement::Shop ? placements.ShopAdPlacement : placements.CoinBoxAdPlacement;
        context.OnSuccess = std::move(onSuccess);
        context.LoadingLayout = DataTags::Layouts::InRun;
        context.LoadingScreen = DataTags::Screens::Spinner;
        _adService.RequestRewardedVideoAd(std::move(context));
    }

private:
    ads::IAdService& _adService;
};

} // namespace

Task<> ShopServiceBootstrapper::Execute(BootstrapContext) {
    // Stays empty when ShopV2 is on, and is bound all the same, so the catalogue can be resolved
    // with either shop.
    economy::Shop shop;
    if (!FeatureFlags::IsEnabled(Feature::ShopV2)) {
        shop = economy::ShopSetup::GenerateShop(_container.Get<GamedataService>().Collection()->Shop, Logs::Default());
    }
    _container.RegisterFromInstance<economy::Shop>(std::make_shared<economy::Shop>(std::move(shop)));
    _container.Register<economy::IShopAdverts>().To<ShopAdverts>().AsSingle();
    _container.Register<economy::IShopRewardPresenter>().To<ui::ShopRewardPresenter>().AsSingle();
    _container.Register<economy::IShopService>().To<economy::ShopService>().AsSingle();
    return CompletedTask();
}

} // namespace kestrel::startup
