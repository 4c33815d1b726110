#pragma once

#include "economy/rewards/ClaimResult.h"
#include "economy/shop/v2/PurchaseFlows.h"
#include "economy/shop/v2/ShopV2Service.h"
#include "ui/screens/shopv2/ShopProductWidget.h"
#include "ui/screens/shopv2/ShopViewBuilder.h"

#include <map>

namespace kestrel::net {
class INetworkService;
}
namespace kestrel::profile {
class ITimerService;
}

namespace kestrel::ui::shopv2 {

class ScreenShop;

/// The second shop's logic behind its screen: which shop is shown, what a tap buys, the refresh timers and the
/// connection. The screen makes and destroys the widgets.
class ScreenShopPresenter {
public:
    ScreenShopPresenter(ScreenShop& screen, economy::shopv2::IShopV2Service& shopV2Service,
                        const net::INetworkService& networkService, profile::ITimerService& timerService,
                        const economy::shopv2::IShopVisualDataProvider& visualProvider,
                        const IUISpritesProvider& spritesProvider);

    /// Picks the first shop and listens to the connection. Throws when the game data has no shop.
    Task<> Setup();
    [[nodiscard]] std::vector<ShopSectionViewModel> GetViewModel() const;
    [[nodiscard]] const economy::shopv2::ShopV2Model& GetFirstShop() const { return _selectedShop; }
    void TearDown();

    void OnInternetAvailabilityChanged(bool isOnline);
    /// A tap: buys, and shows what it gave. Nobody waits for it; failures are logged.
    Task<> OnShopProductClicked(int productId, Ref<ShopProductWidget> widget);
    /// What was granted; empty when nothing was.
    Task<std::vector<economy::ClaimResult>> TryPurchase(int productId, Ref<ShopProductWidget> widget);
    [[nodiscard]] const economy::shopv2::ShopV2ProductModel* TryGetProduct(int productId) const;
    [[nodiscard]] ShopProductWidget::ShopProductWidgetContext
    SetupProductWidgetContext(const ShopProductViewModel& viewModel);
    [[nodiscard]] std::string GetDisplayedCost(economy::shopv2::CostInfoModel costInfo) const;
    void SetupNewProductTimer(int productTimerId, int refreshHour);
    void UpdateProductTimer(int productTimerId, const Ref<ShopProductWidget>& shopProductWidget);
    [[nodiscard]] std::optional<economy::shopv2::ShopVisual>
    TryGetShopVisualConfiguration(const ShopProductViewModel& viewModel) const;

private:
    ScreenShop& _screen;
    economy::shopv2::IShopV2Service& _shopV2Service;
    const net::INetworkService& _networkService;
    profile::ITimerService& _timerService;
    const economy::shopv2::IShopVisualDataProvider& _visualProvider;
    const IUISpritesProvider& _spritesProvider;
    std::map<DataTag, std::shared_ptr<economy::shopv2::IPurchaseFlow>> _purchaseFlows;
    economy::shopv2::ShopV2Model _selectedShop;
    Subscription _connection;
};

} // namespace kestrel::ui::shopv2
