#pragma once

#include "engine/canvas/controls/Pointer.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/graphics/Label.h"
#include "gamedata/DataTags.h"
#include "gamedata/records/Perks.h"
#include "net/assets/AssetGroups.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/home/boards/BoardSelectionWidget.h"
#include "ui/screens/preview/BoardPreviewStage.h"
#include "ui/screens/upgrades/UpgradePanelWidget.h"
#include "ui/widgets/controls/ButtonWidgets.h"

#include <map>

namespace kestrel::economy {
class IBoardService;
class IUpgradeService;
} // namespace kestrel::economy
namespace kestrel::run {
struct SharedData;
}
namespace kestrel::ui {
class IUISpritesProvider;
}

namespace kestrel::ui {

/// Opened from a rider's details: a strip of every board, the one looked at turning in 3D (a sideways drag spins
/// it), its upgrade panel, and Equip, which makes it the rider's board and closes the screen. A locked board can be
/// looked at but not equipped. While an upgrade's timeline plays the strip takes no taps and the panel buys nothing;
/// a hide ends that time. The screen is unloaded when it closes, so every opening is a new one.
class ScreenBoardSelection final : public UIScreenOf<ScreenBoardSelection>,
                                   public IWithActivationContext,
                                   public net::IRequiresAssetLoad,
                                   public IDragHandler {
public:
    static constexpr DataTag Tag = DataTags::Screens::BoardSelection;

    using Dependencies = Needs<run::SharedData&, economy::IBoardService&, economy::IUpgradeService&,
                               const IUISpritesProvider&, PerksCollection>;
    ScreenBoardSelection(run::SharedData& sharedData, economy::IBoardService& boardService,
                         economy::IUpgradeService& upgradeService, const IUISpritesProvider& spritesProvider,
                         PerksCollection perks)
        : _sharedData(sharedData),
          _boardService(boardService),
          _upgradeService(upgradeService),
          _spritesProvider(spritesProvider),
          _perks(std::move(perks)) {}
    /// The pattern in a template, which is only copied.
    ScreenBoardSelection() = default;

    void RequestAssets(net::AssetDependencyGroup& group) override;
    void ApplyContext(const UIActivationContext& context) override;
    void OnDrag(const PointerEvent& event) override;

    /// The cells' callback.
    void ClickedToSelectNewBoard(DataTag boardDataTag, bool isUnlocked);
    void OnEquipBoard();
    void OnCloseBoardSelectionScreen();
    void OnUnloadBoardSelectionScreen();
    /// The panel's upgrade button.
    void OnBoardUpgrade();
    void TimelineCallbackPlayAnimatedTooltip();
    void TimelineCallbackRefreshPerksAndMultiplier();
    /// Whether an upgrade's timeline is playing, during which the strip takes no taps.
    [[nodiscard]] bool IsAnimating() const { return _playingBoardAnimation; }
    [[nodiscard]] bool ShowBreadcrumbForBoard(DataTag boardDataTag) const;

    [[nodiscard]] DataTag SelectedBoard() const { return _selectedBoard; }
    [[nodiscard]] DataTag EquipedBoard() const { return _equipedBoard; }
    [[nodiscard]] const std::map<DataTag, Ref<BoardSelectionWidget>>& Widgets() const { return _widgets; }
    [[nodiscard]] const BoardPreviewStage& Preview() const { return *_preview; }
    [[nodiscard]] const UpgradePanelWidget& UpgradePanel() const { return *_upgradePanelWidget; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS_AFTER(UIScreen, _boardSelectionWidgetTemplate, _content, _preview, _scrollRect, _equipButton,
                         _equipButtonState, _closeButton, _activeEquipButton, _inactiveEquipButton, _boardName,
                         _upgradePanelWidget, _upgradeTimelinePlayer)
    KESTREL_METHODS(&ScreenBoardSelection::TimelineCallbackPlayAnimatedTooltip,
                    &ScreenBoardSelection::TimelineCallbackRefreshPerksAndMultiplier)

private:
    /// Once per screen object, at whichever comes first of its waking and its first context.
    void InitUpgradePanel();
    void ClearWidgets();
    void SetupWidgets();
    void ShowInPreview(DataTag board);
    void SetEquipBoardButtonState(bool isUnlocked);
    void SetScrollPositionForSelectedBoard();
    Task<> SetButtonsNextFrame(int showing);
    [[nodiscard]] std::optional<UpgradePanelWidget::Context> TryGetUpgradePanelContext() const;
    void RefreshEntireUpgradePanel();

    Ref<BoardSelectionWidget> _boardSelectionWidgetTemplate;
    Ref<SceneObject> _content;
    Ref<BoardPreviewStage> _preview;
    Ref<ScrollView> _scrollRect;
    Ref<Button> _equipButton;
    Ref<UIButtonState> _equipButtonState;
    Ref<Button> _closeButton;
    Ref<SceneObject> _activeEquipButton;
    Ref<SceneObject> _inactiveEquipButton;
    Ref<Label> _boardName;
    Ref<UpgradePanelWidget> _upgradePanelWidget;
    Ref<UpgradeTimelineDirector> _upgradeTimelinePlayer;

    ServiceRef<run::SharedData> _sharedData;
    ServiceRef<economy::IBoardService> _boardService;
    ServiceRef<economy::IUpgradeService> _upgradeService;
    ServiceRef<const IUISpritesProvider> _spritesProvider;
    PerksCollection _perks;
    std::map<DataTag, Ref<BoardSelectionWidget>> _widgets;
    DataTag _equipedBoard = DataTags::Boards::Default;
    DataTag _selectedBoard = DataTags::Boards::Default;
    std::function<void(DataTag)> _onEquipBoard;
    std::function<void()> _onCloseBoardSelection;
    bool _playingBoardAnimation = false;
    bool _upgradePanelReady = false;
    std::shared_ptr<net::IAssetGroup> _assetRequestHandle;
    Subscription _equipClick;
    Subscription _closeClick;
    int _showing = 0; ///< Counts the showings, so that a wait knows when its own has ended.
};

} // namespace kestrel::ui
