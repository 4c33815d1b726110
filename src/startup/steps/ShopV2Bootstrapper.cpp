#include "startup/steps/ShopV2Bootstrapper.h"

#include "core/features/FeatureFlags.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/rewards/RewardService.h"
#include "economy/shop/v2/ShopV2Service.h"

namespace kestrel::startup {

Task<> ShopV2ServiceBootstrapper::Execute(BootstrapContext) {
    using namespace economy::shopv2;
    if (!FeatureFlags::IsEnabled(Feature::ShopV2)) {
        return CompletedTask();
    }
    _container.RegisterFromInstance<IShopVisualDataProvider>(
        std::make_shared<ShopVisualDataProvider>(*_visualSetConfig));
    _container.Register<IShopV2DataProvider>().To<ShopV2DataProvider>().AsSingle();
    // Built on first use: the rewards and boxes that it grants through are bound with the game's systems.
    _container.Register<IShopV2Service>().To<ShopV2Service>().AsSingle();
    return CompletedTask();
}

} // namespace kestrel::startup
