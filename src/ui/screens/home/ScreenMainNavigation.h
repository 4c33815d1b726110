#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/widgets/BreadCrumbWidget.h"
#include "ui/widgets/controls/Toast.h"

namespace kestrel::gamedata {
struct RiderCollection;
}
namespace kestrel::economy {
class IBoardService;
class IShopService;
class IUpgradeService;
} // namespace kestrel::economy
namespace kestrel::missions {
class IDailyMissionsService;
class IMainlineMissionsService;
} // namespace kestrel::missions
namespace kestrel::profile {
class ITimerService;
}
namespace kestrel::run {
struct SharedData;
}
namespace kestrel::trials {
class ITrialsService;
}

namespace kestrel::ui {

/// The bar of tabs along the foot of home: riders, home, shop, missions and trials. A tab shows its screen in the
/// background layer and hides the others; the tab of the screen shown is lit, and a tab with news carries a
/// breadcrumb. A tab whose screen the layout does not hold is not there; one whose screen cannot be loaded leaves the
/// player where they were, with a notice that it cannot open.
class ScreenMainNavigation final : public UIScreenOf<ScreenMainNavigation>, public IWithRefreshOnLayoutChange {
public:
    using Dependencies = Needs<const gamedata::RiderCollection&, run::SharedData&, economy::IUpgradeService&,
                               economy::IBoardService&, economy::IShopService&, profile::ITimerService&, DiContainer&>;
    ScreenMainNavigation(const gamedata::RiderCollection& riders, run::SharedData& shared,
                         economy::IUpgradeService& upgradeService, economy::IBoardService& boardService,
                         economy::IShopService& shopService, profile::ITimerService& timerService,
                         DiContainer& container)
        : _riders(riders),
          _shared(shared),
          _upgradeService(upgradeService),
          _boardService(boardService),
          _shopService(shopService),
          _timerService(timerService),
          _container(container) {}
    /// The pattern in a template, which is only copied.
    ScreenMainNavigation() = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Once a second the shop's breadcrumb asks again, since a cooldown ends without any change of the layout.
    void Update() override;
    void OnLayoutRefresh() override { Refresh(); }

    void OnRiders();
    void OnHome();
    void OnShop();
    void OnMissions();
    void OnTrials();

    [[nodiscard]] bool ShouldShowRiderBreadcrumb() const;
    [[nodiscard]] bool ShouldShowHomeBreadcrumb() const { return false; }
    /// A free item whose cooldown is not running, while the shop is not shown.
    [[nodiscard]] bool ShouldShowShopBreadcrumb() const;
    [[nodiscard]] const Ref<BreadCrumbWidget>& ShopBreadcrumb() const { return _crumbShop; }
    /// News of the daily missions, else of the mainline missions.
    [[nodiscard]] bool ShouldShowMissionsBreadcrumb() const;
    /// A trial not yet looked at, while the trials are not shown.
    [[nodiscard]] bool ShouldShowTrialsBreadcrumb() const;

    KESTREL_FIELDS_AFTER(UIScreen, _btnRider, _btnHome, _btnShop, _btnMiss, _btnTrial, _animButtonActiveName,
                         _crumbRider, _crumbHome, _crumbShop, _crumbMiss, _crumbTrial)

private:
    void Refresh();
    /// Shows the screen of a tab and hides those of the others.
    void ShowOnly(int screen);
    /// Back on the tab that was shown before, where there was one, else home, with a notice that says why.
    void CannotOpen(int screen, std::optional<int> before);
    /// The screen of the tab that shows, if one does.
    [[nodiscard]] std::optional<int> ShownTab() const;
    /// Hides what the last tab chosen did not lead to, until only its screen shows.
    void SettleTab();
    [[nodiscard]] int ShopScreen() const;
    [[nodiscard]] bool IsShopShown() const;
    void Light(const Ref<Button>& button, bool lit) const;

    Ref<Button> _btnRider;
    Ref<Button> _btnHome;
    Ref<Button> _btnShop;
    Ref<Button> _btnMiss;
    Ref<Button> _btnTrial;
    std::string _animButtonActiveName = "Active";
    Ref<BreadCrumbWidget> _crumbRider;
    Ref<BreadCrumbWidget> _crumbHome;
    Ref<BreadCrumbWidget> _crumbShop;
    Ref<BreadCrumbWidget> _crumbMiss;
    Ref<BreadCrumbWidget> _crumbTrial;

    ServiceRef<const gamedata::RiderCollection> _riders;
    ServiceRef<run::SharedData> _shared;
    ServiceRef<economy::IUpgradeService> _upgradeService;
    ServiceRef<economy::IBoardService> _boardService;
    ServiceRef<economy::IShopService> _shopService;
    ServiceRef<profile::ITimerService> _timerService;
    ServiceRef<DiContainer> _container;
    /// Each only while its programme is switched on.
    std::shared_ptr<const missions::IDailyMissionsService> _dailyMissionService;
    std::shared_ptr<const missions::IMainlineMissionsService> _mainlineMissionsService;
    std::shared_ptr<const trials::ITrialsService> _trialsService;
    AnimatorId _animButtonActiveID;
    std::vector<Subscription> _clicks;
    std::optional<int> _chosen; ///< The screen of the tab chosen last, until it alone shows.
    double _lastShopCrumbUpdate = 0;
    Ref<SceneObject> _notice;
    Ref<Toast> _toast;
};

} // namespace kestrel::ui
