#pragma once

#include "core/container/DiContainer.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/scene/ComponentServices.h"
#include "ui/screens/missions/MainlineMissionWidgets.h"
#include "ui/screens/missions/MissionTabs.h"

#include <map>
#include <memory>

namespace kestrel::economy {
class ICurrencyConfig;
class IPlayerProgressionDataController;
} // namespace kestrel::economy
namespace kestrel::missions {
class IMainlineMissionsService;
}

namespace kestrel::ui {

/// The mainline missions, one set at a time: the sets from the first to the current one, browsed with the previous
/// and next buttons. It only shows; `TabMainlineMissionsController` decides.
class TabMainlineMissions final : public UITab {
public:
    /// A claim of one mission: the set's index, the mission, and where its rewards fly from.
    using ClaimMission = std::function<void(std::uint32_t setIndex, DataTag missionId, Vec3 from)>;
    using ClaimSet = std::function<void(const missions::MainlineMissionSet& set, Vec3 from)>;

    using Dependencies = Needs<const economy::ICurrencyConfig&, const IUISpritesProvider&>;
    TabMainlineMissions(const economy::ICurrencyConfig& currencyConfig, const IUISpritesProvider& spritesProvider)
        : _currencyConfig(currencyConfig), _spritesProvider(spritesProvider) {}
    /// The pattern in a template, which is only copied.
    TabMainlineMissions() = default;

    void InstantiateMissionSet(const missions::MainlineMissionSet& set, const ClaimMission& onClaimMetaMission,
                               const ClaimMission& onClaimGameplayMission, const ClaimSet& onClaimMissionSet);
    void Clear();
    void PlayClaimMissionAnimation(DataTag missionId);
    void UpdateMissionSetState(std::uint32_t setIndex, missions::MainlineMissionSet::State state);
    void ShowMissionSet(int setIndex);
    Ref<MainlineMissionSetWidget> SetNewMissionSetAsSelected(int setIndex);
    void ShowNewMissionSetTooltip();
    void ScrollUp();
    void ScrollDown();

    [[nodiscard]] int SelectedSet() const { return _selectedSet; }
    [[nodiscard]] int SetCount() const { return static_cast<int>(_mainlineMissionSetWidgets.size()); }
    [[nodiscard]] const std::vector<Ref<MainlineMissionSetWidget>>& SetWidgets() const {
        return _mainlineMissionSetWidgets;
    }
    [[nodiscard]] Ref<MainlineMissionWidget> MissionWidget(DataTag missionId) const;
    [[nodiscard]] const Ref<Button>& NextButton() const { return _nextSetButton; }
    [[nodiscard]] const Ref<Button>& PreviousButton() const { return _previousSetButton; }
    [[nodiscard]] bool IsTooltipShown() const { return _newMissionSetTooltip->ActiveSelf(); }

    void Awake() override;
    void OnEnable() override;

    KESTREL_FIELDS(_missionSetContent, _mainlineMissionSetWidgetTemplate, _nextSetButton, _previousSetButton,
                   _newMissionSetTooltip, _scroll, _scrollVelocity)

private:
    void UpdateNavigationButtons();
    void Nudge();

    Ref<SceneObject> _missionSetContent;
    Ref<MainlineMissionSetWidget> _mainlineMissionSetWidgetTemplate;
    Ref<Button> _nextSetButton;
    Ref<Button> _previousSetButton;
    Ref<SceneObject> _newMissionSetTooltip;
    Ref<ScrollView> _scroll;
    float _scrollVelocity = 1500;

    ServiceRef<const economy::ICurrencyConfig> _currencyConfig;
    ServiceRef<const IUISpritesProvider> _spritesProvider;
    std::vector<Ref<MainlineMissionSetWidget>> _mainlineMissionSetWidgets;
    std::map<DataTag, Ref<MainlineMissionWidget>> _mainlineMissionsInstances;
    int _selectedSet = 0;
    int _lastSet = -1;
    std::vector<Subscription> _clicks;
};

/// What the mainline tab does: it builds the sets that the player has reached, claims missions and sets through the
/// mainline missions service, and pays their rewards inside those claims, so that a refused claim pays nothing.
class TabMainlineMissionsController : public std::enable_shared_from_this<TabMainlineMissionsController> {
public:
    using Dependencies = Needs<const IUISpritesProvider&, missions::IMainlineMissionsService&,
                               economy::IPlayerProgressionDataController&>;
    TabMainlineMissionsController(const IUISpritesProvider& spritesProvider,
                                  missions::IMainlineMissionsService& mainlineMissionsService,
                                  economy::IPlayerProgressionDataController& progression)
        : _spritesProvider(spritesProvider),
          _mainlineMissionsService(mainlineMissionsService),
          _playerProgressionDataController(progression) {}

    void SetView(Ref<TabMainlineMissions> tab) { _tabMainlineMissions = std::move(tab); }
    /// Builds the sets again; at every showing of the screen.
    void RefreshLayout();
    void Dispose() { _tabMainlineMissions = {}; }

    void OnClaimGameplayMission(std::uint32_t setIndex, DataTag missionId, Vec3 from);
    void OnClaimMetaMission(std::uint32_t setIndex, DataTag missionId, Vec3 from);
    /// The polaroid's tap: opens the set's reward screen once every mission of the set is claimed.
    void OnClaimMissionSet(const missions::MainlineMissionSet& set, Vec3 from);
    /// When the set's reward screen closes: pays the set once, and opens the next set.
    void OnMissionSetRewardPresented(Vec3 from);

private:
    template <class Family>
    void OnClaimMission(Family& family, std::uint32_t setIndex, DataTag missionId, Vec3 from);
    void InstantiateMissionSet(const missions::MainlineMissionSet& set);

    const IUISpritesProvider& _spritesProvider;
    missions::IMainlineMissionsService& _mainlineMissionsService;
    economy::IPlayerProgressionDataController& _playerProgressionDataController;
    Ref<TabMainlineMissions> _tabMainlineMissions;
};

} // namespace kestrel::ui
