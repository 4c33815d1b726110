#pragma once

#include "engine/assets/Assets.h"
#include "gamedata/DataTags.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/shopv2/ScreenShopPresenter.h"
#include "ui/screens/shopv2/ShopSectionWidget.h"

namespace kestrel::net {
class NetworkService;
}
namespace kestrel::ui {
class RewardSequence;
}

namespace kestrel::ui::shopv2 {

/// The second shop: the first shop of the game data as titled sections of products, built anew at every showing and
/// taken down at every hiding. A tap claims a product and presents what it gave on the reward screens.
class ScreenShop final : public UIScreenOf<ScreenShop> {
public:
    static constexpr DataTag Tag = DataTags::Screens::ScreenShopV2;

    using Dependencies =
        Needs<economy::shopv2::IShopV2Service&, net::NetworkService&, profile::ITimerService&,
              const economy::shopv2::IShopVisualDataProvider&, const IUISpritesProvider&, RewardSequence&>;
    ScreenShop(economy::shopv2::IShopV2Service& shopV2Service, const net::NetworkService& networkService,
               profile::ITimerService& timerService, const economy::shopv2::IShopVisualDataProvider& visualProvider,
               const IUISpritesProvider& uiSpritesProvider, RewardSequence& rewardSequence);
    /// The pattern in a template, which is only copied.
    ScreenShop();
    ~ScreenShop() override;

    Task<> DisplayShop(std::vector<ShopSectionViewModel> sections, int showing);
    Task<> CreateSection(ShopSectionViewModel section, int showing);
    Task<> CreateProducts(ShopProductViewModel product, Ref<SceneObject> parent, int showing);
    /// Throws when the product has no look, or its template cannot be loaded or holds no product widget.
    Task<Ref<ShopProductWidget>> LoadProductTemplate(ShopProductViewModel product);
    void CreateProduct(const Ref<ShopProductWidget>& productTemplate, const ShopProductViewModel& product,
                       const Ref<SceneObject>& parent);
    void SetWidgetsOffline();
    void SetWidgetsOnline();
    void ShowPurchaseResults(const std::vector<economy::ClaimResult>& claimResults);

    [[nodiscard]] ScreenShopPresenter& Presenter() const { return *_presenter; }
    [[nodiscard]] const std::vector<Ref<ShopProductWidget>>& ProductWidgets() const { return _productWidgets; }
    [[nodiscard]] const std::vector<Ref<SceneObject>>& Sections() const { return _sections; }
    /// Whether the last showing has made all of its widgets.
    [[nodiscard]] bool IsDisplayed() const { return _displayed; }

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS_AFTER(UIScreen, _viewPortContent, _shopSectionWidgetTemplate)

private:
    Task<> Show(int showing);

    Ref<SceneObject> _viewPortContent;
    Ref<ShopSectionWidget> _shopSectionWidgetTemplate;

    ServiceRef<RewardSequence> _rewardSequence;
    std::unique_ptr<ScreenShopPresenter> _presenter;
    std::vector<Ref<SceneObject>> _sections;
    std::vector<Ref<ShopProductWidget>> _productWidgets;
    std::vector<Subscription> _timerRefreshes;
    std::vector<AssetHandle> _templates;
    int _showing = 0; ///< Counts showings and hidings, so that a load knows when its own showing has ended.
    bool _displayed = false;
};

} // namespace kestrel::ui::shopv2
