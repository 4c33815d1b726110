/*
 * Chooses the shop to show and carries a tap through to a claimed product. Setup must come first,
 * because the view models and the product lookup both read the shop that it stores in
 * _selectedShop. A tap comes back through the callback in the widget's context, passes the checks
 * in TryPurchase, runs the flow for its cost and is claimed; the results then go to the screen. A
 * claimed product with a timer is locked under its hash code until its refresh. TearDown ends the
 * connection subscription that Setup began.
 */
#include "ui/screens/shopv2/ScreenShopPresenter.h"

#include "core/logging/Logs.h"
#include "gamedata/DataTags.h"
#include "net/connection/NetworkConnectionListener.h"
#include "profile/timers/TimerService.h"
#include "ui/screens/shopv2/ScreenShop.h"

namespace kestrel::ui::shopv2 {

namespace CostTypes = DataTags::CostTypes;

ScreenShopPresenter::ScreenShopPresenter(ScreenShop& screen, economy::shopv2::IShopV2Service& shopV2Service,
                                         const net::INetworkService& networkService,
                                         profile::ITimerService& timerService,
                                         const economy::shopv2::IShopVisualDataProvider& visualProvider,
                                         const IUISpritesProvider& spritesProvider)
    : _screen(screen),
      _shopV2Service(shopV2Service),
      _networkService(networkService),
      _timerService(timerService),
      _visualProvider(visualProvider),
      _spritesProvider(spritesProvider) {
    // A cost type missing from this list has no flow, and TryPurchase refuses it. Each type has
    // its own flow object, so one entry can be exchanged without affecting the others.
    for (const DataTag cost : {CostTypes::Free, CostTypes::Ad, CostTypes::Incremental, CostTypes::SoftCurrency}) {
        _purchaseFlows[cost] = std::make_shared<economy::shopv2::FreePurchaseFlow>();
    }
}

// This is no coroutine: it finishes before returning, and its exception leaves the call itself
// rather than the task. The caller must have the call, not just the await, inside its try block.
Task<> ScreenShopPresenter::Setup() {
    std::vector<economy::shopv2::ShopV2Model> shops = _shopV2Service.GetShops();
    if (shops.empty()) {
        throw InvalidOperationException("The game data has no shop to show");
    }
    _selectedShop = std::move(shops.front());
    // The handler captures this, so the subscription must not outlive the presenter; holding it as
    // a member ensures that.
    _connection = PerGame<net::NetworkConnectionListener>().InternetAvailabilityChanged.Subscribe(
        [this](bool online) { OnInternetAvailabilityChanged(online); });
    return CompletedTask();
}

std::vector<ShopSectionViewModel> ScreenShopPresenter::GetViewModel() const {
    return ShopViewBuilder(_selectedShop, _visualProvider, _spritesProvider).Build();
}

void ScreenShopPresenter::TearDown() {
    _connection.Reset();
}

void ScreenShopPresenter::OnInternetAvailabilityChanged(bool isOnline) {
    if (isOnline) {
        _screen.SetWidgetsOnline();
    } else {
        _screen.SetWidgetsOffline();
    }
}

Task<> ScreenShopPresenter::OnShopProductClicked(int productId, Ref<ShopProductWidget> widget) {
    try {
        const std::vector<economy::ClaimResult> results = co_await TryPurchase(productId, widget);
        _screen.ShowPurchaseResults(results);
    } catch (const std::exception& error) {
        Logs::Meta().ErrorFormat("Could not buy shop product with id {0}", productId);
        Logs::Meta().Exception(error);
    }
}

// The checks come before the flow and the claim comes after it, so an early exit grants nothing
// and starts no timer.
Task<std::vector<economy::ClaimResult>> ScreenShopPresenter::TryPurchase(int productId, Ref<ShopProductWidget> widget) {
    const economy::shopv2::ShopV2ProductModel* found = TryGetProduct(productId);
    if (!found) {
        Logs::Meta().WarningFormat("Could not find shop product with id {0} in _productIdMap", productId);
        co_return {};
    }
    // A copy: the shop may be rebuilt while the flow runs.
    const economy::shopv2::ShopV2ProductModel product = *found;
    const auto flow = _purchaseFlows.find(product.CostInfo.Type);
    if (flow == _purchaseFlows.end()) {
        Logs::Meta().ErrorFormat("Couldn't find PurchaseFlow for Cost: {0}.", product.CostInfo.Type.Id());
        co_return {};
    }
    if (!_networkService.IsOnline()) {
        co_return {};
    }
    // A product waiting for its refresh is not for sale, whatever its widget shows.
    if (_timerService.TryGetTimerFor(product.GetHashCode())) {
        co_return {};
    }
    // The shared pointer is copied so that the flow stays alive across the wait, whatever happens
    // to the map entry.
    const std::shared_ptr<economy::shopv2::IPurchaseFlow> purchaseFlow = flow->second;
    if (!co_await purchaseFlow->TryRunPurchaseFlow(product.CostInfo)) {
        co_return {};
    }
    std::vector<economy::ClaimResult> results;
    if (!_shopV2Service.TryClaimPurchase(product, results)) {
        Logs::Meta().Warning("Could not claim purchase from shopservice. Setting shop product to disabled state");
        co_return results;
    }
    // Reached only after a successful claim, so a failed one does not start a cooldown. The timer
    // is registered first because UpdateProductTimer looks it up again to show the remaining time
    // at once.
    if (product.HasTimer) {
        SetupNewProductTimer(product.GetHashCode(), product.RefreshHour);
        UpdateProductTimer(product.GetHashCode(), widget);
    }
    co_return results;
}

// The pointer leads into _selectedShop and is good only until Setup replaces that shop, so it must
// not be kept across a wait. If two products share an id, the first in section order is found.
const economy::shopv2::ShopV2ProductModel* ScreenShopPresenter::TryGetProduct(int productId) const {
    for (const economy::shopv2::ShopV2SectionModel& section : _selectedShop.Sections) {
        for (const economy::shopv2::ShopV2ProductModel& product : section.Products) {
            if (product.ProductId == productId) {
                return &product;
            }
        }
    }
    return nullptr;
}

ShopProductWidget::ShopProductWidgetContext
ScreenShopPresenter::SetupProductWidgetContext(const ShopProductViewModel& viewModel) {
    ShopProductWidget::ShopProductWidgetContext context{
        .Amount = viewModel.ProductAmount,
        .ProductInfoId = viewModel.ProductId,
        .OnShopProductClicked =
            [this](int productId, const Ref<ShopProductWidget>& widget) {
                // The click callback cannot wait, so the purchase is started and left to run. It
                // captures this, so the presenter must outlive the widget's use of the callback.
                OnShopProductClicked(productId, widget).Forget();
            },
        .CostInfo = viewModel.CostInfo,
        .DisplayedCost = GetDisplayedCost(viewModel.CostInfo),
        .ProductHasTimer = viewModel.ProductTimer.HasTimer,
        .HasActiveTimer = false,
        .TimerId = viewModel.ProductHashCode,
        .CurrentTimeSpan = TimeSpan::Zero(),
        .RefreshHour = viewModel.ProductTimer.RefreshHour,
        .Icon = viewModel.Icon,
        .IsOnline = _networkService.IsOnline()};
    // Without server time the widget starts with no active timer and a zero time span. TryPurchase
    // asks the timer service regardless, so a tap on a cooling product is still refused.
    // ProductHashCode must equal the model's GetHashCode(), or the timer registered at purchase is
    // not found here.
    if (_networkService.HasServerTime()) {
        if (const std::optional<profile::Timer> timer = _timerService.TryGetTimerFor(viewModel.ProductHashCode)) {
            context.HasActiveTimer = true;
            context.CurrentTimeSpan = timer->RemainingTime();
        }
    }
    return context;
}

std::string ScreenShopPresenter::GetDisplayedCost(economy::shopv2::CostInfoModel) const {
    // Every cost of this shop is paid by the free flow.
    return "Free";
}

// The time is read once, so the refresh moment and the duration are measured from the same
// instant. If now is 21:00 and the refresh falls at 06:00 the next day, the timer is registered
// for nine hours.
void ScreenShopPresenter::SetupNewProductTimer(int productTimerId, int refreshHour) {
    const DateTime now = _networkService.ServerTime();
    _timerService.RegisterNewTimer(productTimerId, economy::shopv2::GetRefreshDateTime(refreshHour, now) - now);
}

// With no timer under this id, the widget is left as it is.
void ScreenShopPresenter::UpdateProductTimer(int productTimerId, const Ref<ShopProductWidget>& shopProductWidget) {
    if (const std::optional<profile::Timer> timer = _timerService.TryGetTimerFor(productTimerId)) {
        shopProductWidget->UpdateTimerWidget(timer->RemainingTime());
    }
}

// An empty result makes LoadProductTemplate throw, which ends the build of the whole shop.
std::optional<economy::shopv2::ShopVisual>
ScreenShopPresenter::TryGetShopVisualConfiguration(const ShopProductViewModel& viewModel) const {
    return _visualProvider.TryGetShopVisual(viewModel.WidgetId);
}

} // namespace kestrel::ui::shopv2
