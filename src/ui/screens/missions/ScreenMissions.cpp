/*
 * Builds the tabs once in Awake, from the features that are on, and refreshes them at each enable.
 * AddTab ties a tab to its own button, whose click leads to ShowTab and whose breadcrumb asks the
 * service behind that tab. The mainline tab also has a controller, which lives from Awake to
 * OnDestroy.
 */
#include "ui/screens/missions/ScreenMissions.h"

#include "core/container/SceneObjectContext.h"
#include "core/features/FeatureFlags.h"
#include "economy/currencies/IPlayerProgressionDataController.h"
#include "missions/daily/IDailyMissionsService.h"
#include "missions/mainline/IMainlineMissionsService.h"
#include "ui/localization/Localization.h"
#include "ui/screens/missions/MissionsStrings.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {

template <class T>
Ref<T> ScreenMissions::InstantiateTabWithContext(const Ref<T>& tabTemplate) {
    const Ref<SceneObject> tab = core::DIHelpers::InstantiateWithContext(Object(), tabTemplate->Object(), _tabsContent);
    if (const Ref<UIRect> rect = tab->GetComponent<UIRect>()) {
        rect->SetAnchoredPosition(Vec2(0));
    }
    tab->SetLocalScale(Vec3(1));
    return tab->GetComponent<T>();
}

void ScreenMissions::AddTab(const Ref<UITab>& tab, std::string_view nameKey,
                            std::function<bool()> shouldShowBreadcrumb) {
    _tabs.push_back(tab);
    const Ref<TabButton> button =
        Instantiate(_tabButtonTemplate->Object(), _tabButtonsContent)->GetComponent<TabButton>();
    button->Object().SetLocalScale(Vec3(1));
    button->Object().SetActive(true);
    button->Initialize(Localization::GetString(nameKey), std::move(shouldShowBreadcrumb));
    // The handler holds a bare pointer to the screen, so its subscription is kept in _clicks and
    // dropped in OnDestroy.
    _clicks.push_back(button->Clicked().Subscribe([this, tab] { ShowTab(tab); }));
    tab->SetTabButton(button);
}

void ScreenMissions::Awake() {
    // The templates stay hidden and are only copied; AddTab switches on each button's copy, and
    // ShowTab the tab that is chosen.
    _dailyMissionsTemplate->Object().SetActive(false);
    _mainlineMissionsTemplate->Object().SetActive(false);
    _tabButtonTemplate->Object().SetActive(false);
    const bool mainline = FeatureFlags::IsEnabled(Feature::MainlineMissions);
    const bool daily = FeatureFlags::IsEnabled(Feature::DailyMissions);
    if (mainline) {
        _mainlineTab = InstantiateTabWithContext(_mainlineMissionsTemplate);
        auto& service = _container->Get<missions::IMainlineMissionsService>();
        // The test keeps a reference to the service, which therefore has to outlive the button.
        AddTab(_mainlineTab, MissionsStrings::MainlineMissions, [&service] { return service.HasPendingUpdate(); });
        _mainlineMissionsController = _container->Instantiate<TabMainlineMissionsController>();
        _mainlineMissionsController->SetView(_mainlineTab);
    }
    if (daily) {
        _dailyTab = InstantiateTabWithContext(_dailyMissionsTemplate);
        auto& service = _container->Get<missions::IDailyMissionsService>();
        AddTab(_dailyTab, MissionsStrings::DailyMissions, [&service] { return service.HasPendingUpdate(); });
    }
    const bool both = mainline && daily;
    _tabButtonsContent->SetActive(both);
    _headerMissions->SetActive(!both);
    // The mainline tab is added first, so it opens when both features are on; with both off there
    // is no tab to show.
    if (!_tabs.empty()) {
        ShowTab(_tabs.front());
    }
}

void ScreenMissions::ShowTab(const Ref<UITab>& tab) {
    // Every tab is hidden before the chosen one is shown, the chosen one included. The other order
    // would leave it hidden with its button unselected.
    for (const Ref<UITab>& each : _tabs) {
        each->Hide();
    }
    tab->Show();
}

void ScreenMissions::OnEnable() {
    // There is no controller while the mainline feature is off.
    if (_mainlineMissionsController) {
        _mainlineMissionsController->RefreshLayout();
    }
    _playerProgressionDataController->UpdateAllPlayerProgressionData();
    for (const Ref<UITab>& tab : _tabs) {
        tab->UpdateBreadcrumb();
    }
}

void ScreenMissions::OnDestroy() {
    if (_mainlineMissionsController) {
        _mainlineMissionsController->Dispose();
        _mainlineMissionsController.reset();
    }
    _clicks.clear();
}

} // namespace kestrel::ui
