#pragma once

#include "engine/scene/ComponentServices.h"
#include "gamedata/DataTags.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/missions/TabDailyMissions.h"
#include "ui/screens/missions/TabMainlineMissions.h"

namespace kestrel::ui {

/// The missions, opened by the missions tab of home's bar: a tab of mainline missions and one of daily missions, each
/// present while its feature is on, with a button for each and a breadcrumb on the one not shown that has news. With
/// only one of them a plain header stands in for the buttons.
class ScreenMissions final : public UIScreenOf<ScreenMissions> {
public:
    static constexpr DataTag Tag = DataTags::Screens::Missions;

    using Dependencies = Needs<economy::IPlayerProgressionDataController&, DiContainer&>;
    ScreenMissions(economy::IPlayerProgressionDataController& progression, DiContainer& container)
        : _playerProgressionDataController(progression), _container(container) {}
    /// The pattern in a template, which is only copied.
    ScreenMissions() = default;

    void ShowTab(const Ref<UITab>& tab);
    [[nodiscard]] const std::vector<Ref<UITab>>& Tabs() const { return _tabs; }
    [[nodiscard]] Ref<TabDailyMissions> DailyTab() const { return _dailyTab; }
    [[nodiscard]] Ref<TabMainlineMissions> MainlineTab() const { return _mainlineTab; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    KESTREL_FIELDS_AFTER(UIScreen, _tabButtonsContent, _tabsContent, _dailyMissionsTemplate, _mainlineMissionsTemplate,
                         _tabButtonTemplate, _headerMissions)

private:
    template <class T>
    Ref<T> InstantiateTabWithContext(const Ref<T>& tabTemplate);
    void AddTab(const Ref<UITab>& tab, std::string_view nameKey, std::function<bool()> shouldShowBreadcrumb);

    Ref<SceneObject> _tabButtonsContent;
    Ref<SceneObject> _tabsContent;
    Ref<TabDailyMissions> _dailyMissionsTemplate;
    Ref<TabMainlineMissions> _mainlineMissionsTemplate;
    Ref<TabButton> _tabButtonTemplate;
    Ref<SceneObject> _headerMissions;

    ServiceRef<economy::IPlayerProgressionDataController> _playerProgressionDataController;
    ServiceRef<DiContainer> _container;
    std::vector<Ref<UITab>> _tabs;
    Ref<TabDailyMissions> _dailyTab;
    Ref<TabMainlineMissions> _mainlineTab;
    std::shared_ptr<TabMainlineMissionsController> _mainlineMissionsController;
    std::vector<Subscription> _clicks;
};

} // namespace kestrel::ui
