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
#include "gamedata/GamedataService.h"
#include "profile/ProfileService.h"
#include "profile/timers/TimerService.h"
#include "ui/screens/shop/ShopRewardPresenter.h"

namespace kestrel::startup {

Task<> ShopServiceBootstrapper::Execute(BootstrapContext) {
    economy::Shop shop;
    if (!FeatureFlags::IsEnabled(Feature::ShopV2)) {
        shop = economy::ShopSetup::GenerateShop(_container.Get<GamedataService>().Collection()->Shop, Logs::Default());
    }
    _container.RegisterFromInstance<economy::Shop>(std::make_shared<economy::Shop>(std::move(shop)));
    _container.Register<economy::IShopRewardPresenter>().To<ui::ShopRewardPresenter>().AsSingle();
    _container.Register<economy::IShopService>().To<economy::ShopService>().AsSingle();
    return CompletedTask();
}

} // namespace kestrel::startup
