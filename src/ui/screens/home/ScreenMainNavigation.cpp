/*
 * Runs the tab bar: it opens one tab's screen while hiding the others, lights the matching button
 * and marks tabs that hold news. A click goes through ShowOnly, which remembers the choice, and
 * Refresh calls SettleTab until the layout agrees with it. A screen that cannot be loaded, whether
 * this is known at once or reported later, ends in CannotOpen, which goes back to another tab and
 * shows a toast. Awake comes before the rest, as it hides tabs without a screen and fetches the
 * services that the markers ask.
 */
#include "ui/screens/home/ScreenMainNavigation.h"

#include "core/features/FeatureFlags.h"
#include "economy/boards/BoardService.h"
#include "economy/riders/RiderService.h"
#include "economy/shop/ShopService.h"
#include "economy/upgrades/UpgradeService.h"
#include "engine/base/FrameLoop.h"
#include "gamedata/DataTags.h"
#include "gamedata/records/Riders.h"
#include "missions/daily/IDailyMissionsService.h"
#include "missions/mainline/IMainlineMissionsService.h"
#include "profile/timers/TimerService.h"
#include "run/flow/SharedData.h"
#include "trials/ITrialsService.h"
#include "ui/library/UIView.h"
#include "ui/localization/Localization.h"

namespace kestrel::ui {

namespace Screens = DataTags::Screens;

namespace {

/// The screens that the tabs lead to; a tab shows its own and hides the rest.
constexpr int TabScreens[] = {Screens::RiderSelection, Screens::Main, Screens::Missions, Screens::Trials};

constexpr std::string_view NoticeTemplate = "ui/kit/Toast";

std::string_view CannotOpenNotice(int screen) {
    switch (screen) {
    case Screens::RiderSelection:
        return "ui.notice.riders_cannot_open";
    case Screens::Missions:
        return "ui.notice.missions_cannot_open";
    case Screens::Trials:
        return "ui.notice.trials_cannot_open";
    default:
        return "ui.notice.shop_cannot_open";
    }
}

/// Told when the screen of a tab cannot be loaded after all.
struct TabContext final : UIActivationContext {
    std::function<void()> Refused;
    void CannotShow() const override { Refused(); }
};

} // namespace

void ScreenMainNavigation::Awake() {
    _animButtonActiveID = AnimatorId(_animButtonActiveName);
    const UILayoutCommands layout = OwnLayout();
    // A tab may have no button, in which case there is nothing to switch.
    const auto offer = [&](const Ref<Button>& button, bool offered) {
        if (button) {
            button->Object().SetActive(offered);
        }
    };
    offer(_btnRider, layout.Contains(Screens::RiderSelection));
    offer(_btnHome, layout.Contains(Screens::Main));
    offer(_btnShop, FeatureFlags::IsEnabled(Feature::Shop) && layout.Contains(ShopScreen()));
    offer(_btnMiss,
          (FeatureFlags::IsEnabled(Feature::DailyMissions) || FeatureFlags::IsEnabled(Feature::MainlineMissions)) &&
              layout.Contains(Screens::Missions));
    offer(_btnTrial, FeatureFlags::IsEnabled(Feature::Trials) && layout.Contains(Screens::Trials));
    // The mission and trial services are resolved only while their features are on. Otherwise the
    // pointers stay empty, which the marker checks below test before each use.
    if (FeatureFlags::IsEnabled(Feature::DailyMissions)) {
        _dailyMissionService = _container->Resolve<missions::IDailyMissionsService>();
    }
    if (FeatureFlags::IsEnabled(Feature::MainlineMissions)) {
        _mainlineMissionsService = _container->Resolve<missions::IMainlineMissionsService>();
    }
    if (FeatureFlags::IsEnabled(Feature::Trials)) {
        _trialsService = _container->Resolve<trials::ITrialsService>();
    }
}

void ScreenMainNavigation::OnEnable() {
    const auto bind = [this](const Ref<Button>& button, void (ScreenMainNavigation::*handler)()) {
        // Kept so that OnDisable can drop them; otherwise every further enabling would add a
        // second handler to each button, and one click would open its tab twice.
        _clicks.push_back(button->Clicked.Subscribe([this, handler] { (this->*handler)(); }));
    };
    bind(_btnRider, &ScreenMainNavigation::OnRiders);
    bind(_btnHome, &ScreenMainNavigation::OnHome);
    bind(_btnShop, &ScreenMainNavigation::OnShop);
    bind(_btnMiss, &ScreenMainNavigation::OnMissions);
    bind(_btnTrial, &ScreenMainNavigation::OnTrials);

    // The markers need their conditions before Refresh, which has each of them evaluate its own.
    _crumbRider->Init([this] { return ShouldShowRiderBreadcrumb(); });
    _crumbHome->Init([this] { return ShouldShowHomeBreadcrumb(); });
    _crumbShop->Init([this] { return ShouldShowShopBreadcrumb(); });
    _crumbMiss->Init([this] { return ShouldShowMissionsBreadcrumb(); });
    _crumbTrial->Init([this] { return ShouldShowTrialsBreadcrumb(); });
    Refresh();
}

void ScreenMainNavigation::OnDisable() {
    _clicks.clear();
}

void ScreenMainNavigation::Update() {
    constexpr double ShopCrumbInterval = 1;
    const double now = PerGame<FrameTime>().UnscaledTotal;
    // A free item becomes due when its timer runs out, which changes nothing in the layout, so
    // this marker is polled once a second. Unscaled time keeps the poll going while game time is
    // slowed or stopped.
    if (now - _lastShopCrumbUpdate >= ShopCrumbInterval) {
        _lastShopCrumbUpdate = now;
        _crumbShop->UpdateBreadCrumb();
    }
}

void ScreenMainNavigation::Refresh() {
    const UILayoutCommands layout = OwnLayout();
    // Goes first, so that leftover screens are told to hide before the buttons are lit.
    SettleTab();
    Light(_btnRider, layout.IsShowing(Screens::RiderSelection));
    // Home may still be showing beneath the trials; without the second test both tabs could be
    // lit.
    Light(_btnHome, layout.IsShowing(Screens::Main) && layout.IsHidden(Screens::Trials));
    Light(_btnShop, IsShopShown());
    Light(_btnMiss, layout.IsShowing(Screens::Missions));
    Light(_btnTrial, layout.IsShowing(Screens::Trials));
    for (const Ref<BreadCrumbWidget>& crumb : {_crumbRider, _crumbHome, _crumbShop, _crumbMiss, _crumbTrial}) {
        crumb->UpdateBreadCrumb();
    }
}

void ScreenMainNavigation::Light(const Ref<Button>& button, bool lit) const {
    if (const Ref<Animator> animator = button->Object().GetComponent<Animator>()) {
        animator->SetBool(_animButtonActiveID, lit);
    }
}

int ScreenMainNavigation::ShopScreen() const {
    return FeatureFlags::IsEnabled(Feature::ShopV2) ? Screens::ScreenShopV2 : Screens::ScreenShop;
}

bool ScreenMainNavigation::IsShopShown() const {
    const UILayoutCommands layout = OwnLayout();
    // Both shops are asked, whichever one the feature flag selects at present.
    return layout.IsShowing(Screens::ScreenShop) || layout.IsShowing(Screens::ScreenShopV2);
}

void ScreenMainNavigation::SettleTab() {
    if (!_chosen) {
        return;
    }
    // A hide is lost on a screen that is still loading, so a tab chosen before the last one's screen came may find
    // it shown: it goes again.
    const UILayoutCommands layout = OwnLayout();
    // The choice is forgotten only after a pass that finds its screen showing and no other tab's.
    // If Missions is chosen and then Trials before Missions has loaded, Missions may appear late:
    // that pass hides it and keeps the choice, and a later one confirms it.
    bool settled = layout.IsShowing(*_chosen);
    for (const int screen : {Screens::RiderSelection, Screens::Main, Screens::Missions, Screens::Trials,
                             Screens::ScreenShop, Screens::ScreenShopV2}) {
        if (screen != *_chosen && layout.IsShowing(screen)) {
            layout.Hide(screen);
            settled = false;
        }
    }
    if (settled) {
        _chosen.reset();
    }
}

void ScreenMainNavigation::ShowOnly(int screen) {
    const UILayoutCommands layout = OwnLayout();
    // Read before anything is hidden, because this is the tab to return to if the new screen
    // fails.
    const std::optional<int> before = ShownTab();
    // A refusal at this point leaves the current tab's screen in place, as nothing has been hidden
    // yet.
    if (!layout.Load(screen)) {
        CannotOpen(screen, before);
        return;
    }
    // Set before Show, so that a refusal finds the choice it has to clear.
    _chosen = screen;
    auto context = std::make_shared<TabContext>();
    // The refusal may come after the navigation is gone, hence the reference that is tested before
    // use.
    context->Refused = [self = Ref<ScreenMainNavigation>(this), screen, before] {
        if (self) {
            self->CannotOpen(screen, before);
        }
    };
    layout.Show(screen, std::move(context));
    // The shop is not among TabScreens, since its screen depends on a flag, so it is hidden
    // separately.
    if (screen != ShopScreen()) {
        layout.Hide(ShopScreen());
    }
    for (const int tabScreen : TabScreens) {
        if (tabScreen != screen) {
            layout.Hide(tabScreen);
        }
    }
}

std::optional<int> ScreenMainNavigation::ShownTab() const {
    const UILayoutCommands layout = OwnLayout();
    // If several are showing, the first in the order of TabScreens wins; the shop is considered
    // last, and no tab at all gives an empty result.
    for (const int screen : TabScreens) {
        if (layout.IsShowing(screen)) {
            return screen;
        }
    }
    return layout.IsShowing(ShopScreen()) ? std::optional<int>(ShopScreen()) : std::nullopt;
}

void ScreenMainNavigation::CannotOpen(int screen, std::optional<int> before) {
    // A refusal that arrives late must not clear a tab chosen since.
    if (_chosen == screen) {
        _chosen.reset();
    }
    // Home that cannot be shown says so itself.
    const int back = before && *before != screen ? *before : static_cast<int>(Screens::Main);
    if (back != screen && !OwnLayout().IsShowing(back)) {
        ShowOnly(back);
    }
    // The toast is made at the first refusal and reused for later ones.
    if (!_toast) {
        _notice = Instantiate(LoadTemplate(NoticeTemplate), UIViews::Get(Views::Popup).Root());
        _notice->SetActive(true);
        _toast = _notice->GetComponent<Toast>();
        if (!_toast) {
            throw ContentException(fmt::format("{} holds no Toast", NoticeTemplate));
        }
    }
    _toast->Show(Localization::GetString(CannotOpenNotice(screen)));
}

void ScreenMainNavigation::OnRiders() {
    ShowOnly(Screens::RiderSelection);
}

void ScreenMainNavigation::OnHome() {
    ShowOnly(Screens::Main);
}

void ScreenMainNavigation::OnShop() {
    ShowOnly(ShopScreen());
}

void ScreenMainNavigation::OnMissions() {
    ShowOnly(Screens::Missions);
}

void ScreenMainNavigation::OnTrials() {
    ShowOnly(Screens::Trials);
}

bool ScreenMainNavigation::ShouldShowRiderBreadcrumb() const {
    // A tab whose own screen is open needs no marker; the shop, missions and trials checks follow
    // the same rule.
    if (OwnLayout().IsShowing(Screens::RiderSelection)) {
        return false;
    }
    return economy::CheckForAnyRiderUpgrades(_riders->Riders, *_upgradeService) ||
           economy::CheckAnyRidersWasntSeen(_riders->Riders, *_shared->Profile) ||
           _boardService->AnyBoardUnlockedButNotSeen() || _boardService->HasAnyBoardWithUpgrades(*_upgradeService);
}

bool ScreenMainNavigation::ShouldShowShopBreadcrumb() const {
    if (IsShopShown()) {
        return false;
    }
    for (const economy::Category& category : _shopService->GetCategories()) {
        for (const economy::ShopItem& item : category.Items) {
            // Counts an item that costs nothing, holds at least one product and has no timer under
            // its hash code. One such item in any category is enough.
            if (item.IsFree() && !item.ProductList().empty() && !_timerService->TryGetTimerFor(item.GetHashCode())) {
                return true;
            }
        }
    }
    return false;
}

} // namespace kestrel::ui

namespace kestrel::ui {

bool ScreenMainNavigation::ShouldShowMissionsBreadcrumb() const {
    if (OwnLayout().IsShowing(Screens::Missions)) {
        return false;
    }
    // Either kind of mission can raise the marker; a feature that is off has no service and adds
    // nothing.
    if (_dailyMissionService && _dailyMissionService->HasPendingUpdate()) {
        return true;
    }
    return _mainlineMissionsService && _mainlineMissionsService->HasPendingUpdate();
}

bool ScreenMainNavigation::ShouldShowTrialsBreadcrumb() const {
    // The service is tested before it is asked, as it is empty while trials are off.
    return OwnLayout().IsHidden(Screens::Trials) && _trialsService && _trialsService->HasUnseenTrials();
}

} // namespace kestrel::ui
