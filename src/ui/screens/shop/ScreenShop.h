#pragma once

#include "economy/shop/ShopCatalogue.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "gamedata/DataTags.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/shop/ShopItemUI.h"

#include <map>

namespace kestrel::economy {
class IShopService;
}
namespace kestrel::run {
struct SharedData;
}

namespace kestrel::ui::shop {

/// A row of the shop: its title and the parent of its cells.
class ShopCategoryUI final : public Component {
public:
    void Setup(const economy::Category& category);
    [[nodiscard]] const Ref<SceneObject>& Items() const { return _items; }

    KESTREL_FIELDS(_title, _items)

private:
    Ref<Label> _title;
    Ref<SceneObject> _items;
};

/// The shop, opened by the shop tab: a row for each category, a cell for each item that can be sold, the starter
/// offer until it is bought, and the player's keys and coins. A tap buys through the shop service; an item that
/// needs a video is refused with the offline dialogue while the device is offline. Taps are ignored while a reward
/// screen is loading or shown, and an item takes no second tap for a while after one is accepted.
class ScreenShop final : public UIScreenOf<ScreenShop>, public IWithRefreshOnLayoutChange {
public:
    static constexpr DataTag Tag = DataTags::Screens::ScreenShop;
    /// Game time after an accepted tap in which the same item takes no other; it counts from the start of the game.
    static constexpr double DoubleTapThreshold = 3.0;

    using Dependencies =
        Needs<economy::IShopService&, run::SharedData&, const net::NetworkService&, profile::ITimerService&>;
    ScreenShop(economy::IShopService& shopService, run::SharedData& shared, const net::NetworkService& networkService,
               profile::ITimerService& timerService)
        : _shopService(shopService), _shared(shared), _networkService(networkService), _timerService(timerService) {}
    /// The pattern in a template, which is only copied.
    ScreenShop() = default;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnLayoutRefresh() override { RefreshTopBar(); }

    void RefreshShopSections();
    void RefreshTopBar();
    void OnShopItemClicked(const economy::ShopItem& item, const economy::Category& category, ShopItemUI& cell);
    void OnInfoButtonClicked(DataTag productDataTag);
    void OnStarterPackBuyButtonClicked();
    void OnPurchaseCompleted();
    void ShowOfflinePopUp();

    [[nodiscard]] bool IsShopAvailable() const;
    [[nodiscard]] bool IsShopItemDisabled(const economy::ShopItem& item) const;
    [[nodiscard]] bool IsNextIncrementalStepToWatchAd(const economy::ShopItem& item) const;
    /// Whether a reward screen is loading or shown, during which the shop takes no taps.
    [[nodiscard]] bool IsPresentingReward() const;
    [[nodiscard]] std::span<const Ref<ShopItemUI>> Cells() const { return _shopItemInstances; }

    KESTREL_FIELDS_AFTER(UIScreen, _starterPackUISceneObject, _shineSceneObject, _shopParent, _starterPackSprites,
                         _staterPackImage, _mysteryBoxShopCategoryTemplate, _currencyShopCategoryTemplate,
                         _adBoxWidgetTemplate, _superBoxWidgetTemplate, _regularBoxWidgetTemplate,
                         _currencyShopItemUITemplate, _starterPackBuyButton, _keys, _coins, _starterPackPriceText,
                         _starterPackErrorText, _starterPackAnimator)

private:
    void DestroyShopSections();
    void SpawnShopCategory(const economy::Category& category);
    void SpawnItem(const economy::ShopItem& item, const economy::Category& category, const Ref<SceneObject>& row);
    void SetupStarterPack();
    /// True when the tap is taken; records it.
    bool AcceptTap(const economy::ShopItem& item);
    [[nodiscard]] Ref<SceneObject> CellTemplate(const economy::ShopItem& item) const;

    Ref<SceneObject> _starterPackUISceneObject;
    Ref<SceneObject> _shineSceneObject;
    Ref<SceneObject> _shopParent;
    std::vector<std::shared_ptr<Sprite>> _starterPackSprites;
    Ref<Image> _staterPackImage;
    Ref<SceneObject> _mysteryBoxShopCategoryTemplate;
    Ref<SceneObject> _currencyShopCategoryTemplate;
    Ref<SceneObject> _adBoxWidgetTemplate;
    Ref<SceneObject> _superBoxWidgetTemplate;
    Ref<SceneObject> _regularBoxWidgetTemplate;
    Ref<SceneObject> _currencyShopItemUITemplate;
    Ref<Button> _starterPackBuyButton;
    Ref<Label> _keys;
    Ref<Label> _coins;
    Ref<Label> _starterPackPriceText;
    /// Says why a tap on the offer was refused, as a cell does, through the trigger "NotEnoughKeys" of the animator.
    Ref<Label> _starterPackErrorText;
    Ref<Animator> _starterPackAnimator;

    ServiceRef<economy::IShopService> _shopService;
    ServiceRef<run::SharedData> _shared;
    ServiceRef<const net::NetworkService> _networkService;
    ServiceRef<profile::ITimerService> _timerService;
    std::vector<Ref<SceneObject>> _spawnedShopSceneObjects;
    std::vector<Ref<ShopItemUI>> _shopItemInstances;
    std::vector<Subscription> _subscriptions;
    std::vector<Subscription> _cellSubscriptions;
    std::map<std::int32_t, double>
        _lastTappedTimes;               ///< By item key; outlives the cells, which every purchase rebuilds.
    bool _awaitingPresentation = false; ///< A purchase was granted and its reward screen has not yet closed.
    bool _presentationSeen = false;
    double _awaitingSince = 0;
};

} // namespace kestrel::ui::shop
