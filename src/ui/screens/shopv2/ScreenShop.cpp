/*
 * Builds the shop's widgets in a chain of coroutines and presents what a purchase gave. OnEnable
 * starts Show without waiting, and the chain can be suspended at each template load, so a hiding
 * may fall in the middle of a build. Each step therefore carries the number of its showing and
 * stops once _showing has moved on. The presenter supplies the view models and widget contexts,
 * and calls back when the connection changes or a purchase ends. OnDisable undoes whatever part of
 * the build was reached.
 */
#include "ui/screens/shopv2/ScreenShop.h"

#include "core/container/SceneObjectContext.h"
#include "core/logging/Logs.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "engine/canvas/layout/UIRect.h"
#include "net/connection/NetworkService.h"
#include "ui/localization/Localization.h"
#include "ui/screens/rewards/RewardSequence.h"

namespace kestrel::ui::shopv2 {

// The presenter receives this screen while it is still being constructed, so the presenter's
// constructor may store the reference but must not call through it.
ScreenShop::ScreenShop(economy::shopv2::IShopV2Service& shopV2Service, const net::NetworkService& networkService,
                       profile::ITimerService& timerService,
                       const economy::shopv2::IShopVisualDataProvider& visualProvider,
                       const IUISpritesProvider& uiSpritesProvider, RewardSequence& rewardSequence)
    : _rewardSequence(rewardSequence),
      _presenter(std::make_unique<ScreenShopPresenter>(*this, shopV2Service, networkService, timerService,
                                                       visualProvider, uiSpritesProvider)) {}

// Leaves _presenter null, so an instance made this way must not be enabled, disabled or asked for
// its Presenter().
ScreenShop::ScreenShop() = default;
ScreenShop::~ScreenShop() = default;

// The count rises before Show gets it, which makes any older build stale. The first showing runs
// as 1, its hiding moves the count to 2, and the next showing runs as 3.
void ScreenShop::OnEnable() {
    Show(++_showing).Forget();
}

// Nobody awaits this task, so exceptions are caught and logged here. One product that fails to
// load ends the whole build: the widgets made before it stay, and _displayed remains false.
Task<> ScreenShop::Show(int showing) {
    _displayed = false;
    try {
        co_await _presenter->Setup();
        std::vector<ShopSectionViewModel> sections = _presenter->GetViewModel();
        co_await DisplayShop(std::move(sections), showing);
        // DisplayShop returns normally even when it was cut short, so the number is checked again
        // before the shop is laid out and marked as displayed.
        if (showing != _showing) {
            co_return;
        }
        // The sections size to their products, and the content to the sections.
        for (int pass = 0; pass < 2; ++pass) {
            _viewPortContent->GetComponent<UIRect>()->RebuildLayout();
        }
        _displayed = true;
    } catch (const std::exception& error) {
        Logs::Meta().Warning(error.what());
    }
}

Task<> ScreenShop::DisplayShop(std::vector<ShopSectionViewModel> sections, int showing) {
    for (ShopSectionViewModel& section : sections) {
        if (showing != _showing) {
            co_return;
        }
        // Each section is awaited before the next begins, so widgets are created in view model
        // order however long a load takes.
        co_await CreateSection(std::move(section), showing);
    }
}

Task<> ScreenShop::CreateSection(ShopSectionViewModel section, int showing) {
    const Ref<ShopSectionWidget> widget =
        DIHelpers::InstantiateWithContext(Object(), _shopSectionWidgetTemplate, _viewPortContent);
    widget->Object().SetLocalScale(Vec3(1));
    widget->Object().SetActive(true);
    widget->ApplyContext({.HeaderText = Localization::GetString(section.Name)});
    // Recorded before any product loads, so that a hiding during those loads finds the section and
    // destroys it.
    _sections.emplace_back(widget->Object());
    for (ShopProductViewModel& product : section.Products) {
        if (showing != _showing) {
            co_return;
        }
        co_await CreateProducts(std::move(product), widget->Content(), showing);
    }
}

Task<> ScreenShop::CreateProducts(ShopProductViewModel product, Ref<SceneObject> parent, int showing) {
    const Ref<ShopProductWidget> productTemplate = co_await LoadProductTemplate(product);
    // A hiding has taken the sections down meanwhile.
    if (showing != _showing || !parent) {
        co_return;
    }
    CreateProduct(productTemplate, product, parent);
}

// Runs once for each product, so three products with the same look hold three handles. A failure
// after the load has started releases its handle before throwing; a success keeps it in _templates
// until OnDisable.
Task<Ref<ShopProductWidget>> ScreenShop::LoadProductTemplate(ShopProductViewModel product) {
    const std::optional<economy::shopv2::ShopVisual> visual = _presenter->TryGetShopVisualConfiguration(product);
    if (!visual) {
        throw KeyNotFoundException(fmt::format("No look for the shop's widget {0}", product.WidgetId.Id()));
    }
    AssetHandle load = PerGame<Assets>().LoadAsync<Template>(visual->WidgetTemplate.Address);
    co_await load.Done();
    if (!load.Succeeded()) {
        // The error is read before Release, while the handle is still held. It may be null, and
        // rethrowing a null exception_ptr is undefined behaviour, hence the substitute exception
        // below.
        const std::exception_ptr error = load.Error();
        load.Release();
        std::rethrow_exception(
            error ? error : std::make_exception_ptr(Exception("Could not load " + visual->WidgetTemplate.Address)));
    }
    const std::shared_ptr<Template> loaded = load.Result<Template>();
    if (!loaded || !loaded->Root) {
        load.Release();
        throw ContentException("The loaded template was null: " + visual->WidgetTemplate.Address);
    }
    const Ref<ShopProductWidget> widget = loaded->Root->GetComponent<ShopProductWidget>();
    if (!widget) {
        load.Release();
        throw ContentException("The template has no ShopProductWidget: " + visual->WidgetTemplate.Address);
    }
    _templates.push_back(load);
    co_return widget;
}

void ScreenShop::CreateProduct(const Ref<ShopProductWidget>& productTemplate, const ShopProductViewModel& product,
                               const Ref<SceneObject>& parent) {
    const Ref<ShopProductWidget> widget = DIHelpers::InstantiateWithContext(Object(), productTemplate, parent);
    // Named for its product, so that a player's script can find it.
    if (const economy::shopv2::ShopV2ProductModel* model = _presenter->TryGetProduct(product.ProductId)) {
        widget->Object().SetName(model->Name);
    }
    widget->Object().SetLocalScale(Vec3(1));
    widget->Object().SetActive(true);
    widget->ApplyContext(_presenter->SetupProductWidgetContext(product));
    if (product.ProductTimer.HasTimer) {
        // The handler captures this. Keeping the subscription in _timerRefreshes lets OnDisable
        // end it before the widgets are destroyed.
        _timerRefreshes.push_back(
            widget->OnRefreshTimer.Subscribe([this](int timerKey, const Ref<ShopProductWidget>& refreshed) {
                _presenter->UpdateProductTimer(timerKey, refreshed);
            }));
    }
    _productWidgets.push_back(widget);
}

// Reaches only the widgets made so far; one created later takes its connection state from the
// context that the presenter sets up.
void ScreenShop::SetWidgetsOffline() {
    for (const Ref<ShopProductWidget>& widget : _productWidgets) {
        widget->SetOfflineState();
    }
}

void ScreenShop::SetWidgetsOnline() {
    for (const Ref<ShopProductWidget>& widget : _productWidgets) {
        widget->SetOnlineState();
    }
}

// A refused purchase arrives as an empty list and opens no screen. Coins and keys are reported as
// unclaimed before the sequence is asked to present them.
void ScreenShop::ShowPurchaseResults(const std::vector<economy::ClaimResult>& claimResults) {
    if (claimResults.empty()) {
        return;
    }
    for (const economy::ClaimResult& result : claimResults) {
        if (result.ClaimType == DataTags::Currencies::Coin || result.ClaimType == DataTags::Currencies::Key) {
            economy::CurrencyPresenter::AddUnclaimedCurrency(result);
        }
    }
    _rewardSequence->PresentReward(claimResults, DataTags::Layouts::MainMenu);
}

// The count moves first, so a suspended build stops when it resumes instead of adding widgets to a
// closed shop. Product widgets go before the sections that contain them.
void ScreenShop::OnDisable() {
    ++_showing;
    _displayed = false;
    _timerRefreshes.clear();
    for (const Ref<ShopProductWidget>& widget : _productWidgets) {
        if (widget) {
            Destroy(widget->Object());
        }
    }
    _productWidgets.clear();
    for (const Ref<SceneObject>& section : _sections) {
        Destroy(section);
    }
    _sections.clear();
    // Templates are released only after Destroy has been called on the widgets copied from them.
    for (AssetHandle& handle : _templates) {
        handle.Release();
    }
    _templates.clear();
    _presenter->TearDown();
}

} // namespace kestrel::ui::shopv2
