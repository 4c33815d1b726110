/*
 * Builds the shop from the service's categories, sells through that service and holds back taps
 * until a purchase has shown its reward. Enabling the screen rebuilds all rows and cells and
 * subscribes to currency changes. A tap travels from the cell's event through the guards here to
 * TryPurchase; the completion callback rebuilds the cells and starts a wait that Update ends. Cell
 * subscriptions are kept apart from the screen's own, because they are replaced with the cells at
 * every rebuild while the screen's last until it is disabled.
 */
#include "ui/screens/shop/ScreenShop.h"

#include "core/container/SceneObjectContext.h"
#include "core/logging/Logs.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "economy/shop/ShopService.h"
#include "engine/base/FrameLoop.h"
#include "gamedata/Currencies.h"
#include "net/connection/NetworkService.h"
#include "profile/timers/TimerService.h"
#include "run/flow/SharedData.h"
#include "ui/localization/Localization.h"
#include "ui/screens/ScreenDialogue.h"
#include "ui/screens/rewards/RewardContexts.h"
#include "ui/screens/shop/ShopStrings.h"

namespace kestrel::ui::shop {
namespace {

namespace Screens = DataTags::Screens;

/// How long a purchase may wait for its reward screen to appear before the shop takes taps again.
constexpr double PresentationDeadline = 5.0;

UILayoutCommands Menu() {
    return UILayouts::Get(DataTags::Layouts::MainMenu);
}

/// A cell shows only what can be sold: an item without products or without a price is left out.
bool IsOnSale(const economy::ShopItem& item) {
    const economy::ShopItem::Cost& cost = item.ItemCost;
    // The empty check has to come first, because the type test reads the front of the product
    // list.
    return !item.ProductList().empty() && (cost.CostSoftCurrency || cost.CostAd || cost.CostIncremental) &&
           economy::ShopService::HasSoundPrice(item) &&
           economy::ProductHelper::GetType(item.ProductList().front()) != economy::ShopItem::ProductType::Unknown;
}

} // namespace

void ShopCategoryUI::Setup(const economy::Category& category) {
    if (_title) {
        // A text with no localized string is shown as it stands.
        _title->SetText(Localization::HasString(category.CategoryText) ? Localization::GetString(category.CategoryText)
                                                                       : category.CategoryText);
    }
}

void ScreenShop::OnEnable() {
    try {
        RefreshShopSections();
        RefreshTopBar();
        _subscriptions.push_back(
            _shared->Profile->CurrencyProfile().OnCurrencyUpdatedEvent.Subscribe([this] { RefreshTopBar(); }));
        _subscriptions.push_back(
            economy::CurrencyPresenter::OnPresentationChanged().Subscribe([this] { RefreshTopBar(); }));
        _subscriptions.push_back(_starterPackBuyButton->Clicked.Subscribe([this] { OnStarterPackBuyButtonClicked(); }));
    } catch (const std::exception& error) {
        // An exception ends the setup here and is only logged; what was subscribed before it stays
        // until OnDisable.
        Logs::UI().Exception(error);
    }
}

void ScreenShop::OnDisable() {
    // Only the screen's own subscriptions go. Rows, cells and cell subscriptions stay until the
    // next enable rebuilds them.
    _subscriptions.clear();
}

void ScreenShop::Update() {
    if (!_awaitingPresentation) {
        return;
    }
    const bool presenting = IsPresentingReward();
    // Once seen, the flag stays set, which tells a reward screen that has closed from one that has
    // not yet come. For a purchase at 10.0, a reward shown at 11 and closed at 18 ends the wait at
    // 18; if none appears, the wait ends on the first frame after 15.0.
    _presentationSeen = _presentationSeen || presenting;
    const bool ended = _presentationSeen && !presenting;
    const bool neverCame = !_presentationSeen && PerGame<FrameTime>().Total - _awaitingSince > PresentationDeadline;
    if (ended || neverCame) {
        _awaitingPresentation = false;
        RefreshTopBar();
    }
}

bool ScreenShop::IsPresentingReward() const {
    const UILayoutCommands menu = Menu();
    return menu.IsShowing(Screens::MysteryBoxRewards) || menu.IsShowing(Screens::ScreenReward) ||
           menu.IsShowing(Screens::RiderUnlockReward) || menu.IsShowing(Screens::BoardUnlockReward);
}

bool ScreenShop::IsShopAvailable() const {
    return _networkService->IsOnline();
}

bool ScreenShop::IsNextIncrementalStepToWatchAd(const economy::ShopItem& item) const {
    const std::optional<int> price =
        economy::NextIncrementalPrice(item, *_timerService, _shared->Profile->ShopProfile());
    // A next step priced below 1 is paid by watching an ad. With no next price the answer is
    // false.
    return price && *price < 1;
}

bool ScreenShop::IsShopItemDisabled(const economy::ShopItem& item) const {
    // Nothing is disabled while online. Offline, an item is disabled if its next step is an ad or
    // if it needs the network itself.
    return !IsShopAvailable() && (IsNextIncrementalStepToWatchAd(item) || item.RequiresNetwork());
}

void ScreenShop::DestroyShopSections() {
    // Subscriptions and cell references are dropped first, so that neither is left pointing into
    // the rows destroyed below.
    _cellSubscriptions.clear();
    _shopItemInstances.clear();
    for (const Ref<SceneObject>& row : _spawnedShopSceneObjects) {
        if (row) {
            DestroyImmediate(*row);
        }
    }
    _spawnedShopSceneObjects.clear();
}

void ScreenShop::RefreshShopSections() {
    DestroyShopSections();
    for (const economy::Category& category : _shopService->GetCategories()) {
        SpawnShopCategory(category);
    }
    // Sorting waits until all the cells exist: a cell moved to the end of its row would not stay
    // last if more were added after it.
    for (const Ref<ShopItemUI>& cell : _shopItemInstances) {
        cell->SortSiblingIndex();
    }
    SetupStarterPack();
}

void ScreenShop::SpawnShopCategory(const economy::Category& category) {
    // A category with nothing on sale gets no row, so no title stands over an empty space.
    if (std::ranges::none_of(category.Items, IsOnSale)) {
        return;
    }
    const Ref<SceneObject>& pattern = economy::ProductHelper::GetLayout(category) == economy::CategoryLayout::Currency
                                          ? _currencyShopCategoryTemplate
                                          : _mysteryBoxShopCategoryTemplate;
    const Ref<SceneObject> row = Instantiate(pattern, _shopParent);
    row->SetActive(true);
    _spawnedShopSceneObjects.push_back(row);
    const Ref<ShopCategoryUI> rowUI = row->GetComponent<ShopCategoryUI>();
    rowUI->Setup(category);
    for (const economy::ShopItem& item : category.Items) {
        if (IsOnSale(item)) {
            SpawnItem(item, category, rowUI->Items());
        }
    }
}

// The first product alone decides the look, even for an item with several. The product list must
// not be empty, which IsOnSale has checked before a cell is spawned.
Ref<SceneObject> ScreenShop::CellTemplate(const economy::ShopItem& item) const {
    switch (economy::ProductHelper::GetType(item.ProductList().front())) {
    case economy::ShopItem::ProductType::AdBox:
        return _adBoxWidgetTemplate;
    case economy::ShopItem::ProductType::SuperBox:
        return _superBoxWidgetTemplate;
    case economy::ShopItem::ProductType::RegularBox:
        return _regularBoxWidgetTemplate;
    default:
        return _currencyShopItemUITemplate;
    }
}

void ScreenShop::SpawnItem(const economy::ShopItem& item, const economy::Category& category,
                           const Ref<SceneObject>& row) {
    // The cell receives its item, category and disabled flag through its container. The flag is
    // worked out when the cell is made; OnShopItemClicked works it out again at the tap, so a
    // connection lost in between is still noticed.
    auto context = std::make_shared<ShopItemUI::Context>(
        ShopItemUI::Context{.Item = item, .Category = category, .IsDisabled = IsShopItemDisabled(item)});
    const Ref<SceneObject> instance = core::InstantiateWithContext(
        Object().GetComponent<IContext>()->Container(), CellTemplate(item), row, false,
        [&](DiContainer& container) { container.RegisterFromInstance<ShopItemUI::Context>(context); });
    instance->SetActive(true);
    const Ref<ShopItemUI> cell = instance->GetComponent<ShopItemUI>();
    _cellSubscriptions.push_back(cell->OnButtonClickEvent.Subscribe(
        [this](const economy::ShopItem& tapped, const economy::Category& of, ShopItemUI& tappedCell) {
            OnShopItemClicked(tapped, of, tappedCell);
        }));
    _cellSubscriptions.push_back(
        cell->OnInfoButtonClickEvent.Subscribe([this](DataTag product) { OnInfoButtonClicked(product); }));
    _shopItemInstances.push_back(cell);
}

void ScreenShop::SetupStarterPack() {
    // The offer disappears once it is bought, and also when the catalogue gives it no products.
    const bool offered =
        !_shared->Profile->ShopProfile().HasPurchasedStarterPack() && !_shopService->GetStarterPack().Products.empty();
    _starterPackUISceneObject->SetActive(offered);
    // Sprite 0 is the online picture and sprite 1 the offline one, so both must be there before
    // either is used.
    if (_staterPackImage && _starterPackSprites.size() >= 2) {
        _staterPackImage->Sprite = _starterPackSprites[IsShopAvailable() ? 0 : 1];
    }
    if (_shineSceneObject) {
        _shineSceneObject->SetActive(IsShopAvailable());
    }
    const economy::ShopItem::Cost& cost = _shopService->GetStarterPack().Cost;
    if (cost.CostSoftCurrency && _starterPackPriceText) {
        _starterPackPriceText->SetText(
            Format("{0}{1:N0}", Currencies::GetGlyph(cost.CostSoftCurrency->Currency), cost.CostSoftCurrency->Amount));
    }
}

void ScreenShop::RefreshTopBar() {
    profile::PlayerProfile& profile = *_shared->Profile;
    _keys->SetText(ToText(economy::CurrencyPresenter::ReadCurrency(DataTags::Currencies::Key, profile), "N0"));
    _coins->SetText(ToText(economy::CurrencyPresenter::ReadCurrency(DataTags::Currencies::Coin, profile), "N0"));
}

bool ScreenShop::AcceptTap(const economy::ShopItem& item) {
    const double now = PerGame<FrameTime>().Total;
    // An item never tapped takes its tap whenever it comes: the game's time starts near zero at home, so a last tap
    // taken as zero would refuse every tap of the first seconds.
    const auto [last, first] = _lastTappedTimes.try_emplace(item.GetHashCode(), now);
    // A refused tap leaves the stored time alone, so the window counts from the last accepted tap.
    // With one accepted at 10.0, taps at 12.0 and 13.0 are refused and one at 13.1 is taken.
    if (!first && now <= last->second + DoubleTapThreshold) {
        return false;
    }
    last->second = now;
    return true;
}

void ScreenShop::OnShopItemClicked(const economy::ShopItem& item, const economy::Category&, ShopItemUI& cell) {
    // AcceptTap stands last because it records the time: a tap ignored for a reward screen must
    // not use up the item's window. A tap that passes here counts even if the purchase is then
    // refused.
    if (_awaitingPresentation || IsPresentingReward() || !AcceptTap(item)) {
        return;
    }
    if (IsShopItemDisabled(item)) {
        ShowOfflinePopUp();
        return;
    }
    if (_shopService->TryPurchase(item, [this] { OnPurchaseCompleted(); })) {
        RefreshTopBar();
    } else {
        // The cell is touched only on refusal, since a completed purchase rebuilds the sections
        // and destroys it.
        cell.DisplayErrorText();
    }
}

void ScreenShop::OnStarterPackBuyButtonClicked() {
    // The offer is turned into an ordinary shop item, so it shares the tap guard and the purchase
    // path of the cells.
    const economy::ShopItem item = economy::ShopService::StarterPackItem(_shopService->GetStarterPack());
    if (_awaitingPresentation || IsPresentingReward() || !AcceptTap(item)) {
        return;
    }
    if (_shopService->TryPurchase(item, [this] { OnPurchaseCompleted(); })) {
        return;
    }
    if (_starterPackErrorText) {
        _starterPackErrorText->SetText(Localization::GetString(NotEnoughToPay(item.ItemCost)));
    }
    if (_starterPackAnimator) {
        _starterPackAnimator->SetTrigger(ShopItemUI::s_notEnoughKeys);
    }
}

void ScreenShop::OnPurchaseCompleted() {
    // Without the reward screens in the layout there is nothing to wait for.
    const UILayoutCommands menu = Menu();
    _awaitingPresentation = menu.Contains(Screens::MysteryBoxRewards) || menu.Contains(Screens::ScreenReward);
    // Cleared for each purchase; a reward screen seen for an earlier one would otherwise end this
    // wait on the next frame.
    _presentationSeen = false;
    _awaitingSince = PerGame<FrameTime>().Total;
    // A purchase can change prices, cooldowns and the starter offer, so everything is built again.
    RefreshShopSections();
    // The grants changed the wallet without a word to the bars; those that show it read it again.
    _shared->Profile->CurrencyProfile().OnCurrencyUpdatedEvent.Raise();
    RefreshTopBar();
}

void ScreenShop::OnInfoButtonClicked(DataTag productDataTag) {
    // A product that is not a mystery box has no contents to show, and the tap does nothing.
    if (const MysteryBox* box = _shopService->TryGetMysteryBox(productDataTag)) {
        auto context = std::make_shared<ScreenMysteryBoxContentActivationContext>();
        context->MysteryBox = *box;
        Menu().Show(Screens::MysteryBoxContents, std::move(context));
    }
}

void ScreenShop::ShowOfflinePopUp() {
    auto context = std::make_shared<ScreenDialogue::Context>();
    context->DialogueType = ScreenDialogue::DialogueType::Ok;
    context->TitleLocalizedKey = ShopStrings::OfflineTitle;
    context->BodyLocalizedKey = ShopStrings::OfflineMessage;
    Menu().Show(Screens::OfflinePopup, std::move(context));
}

} // namespace kestrel::ui::shop
