#pragma once

#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/graphics/Label.h"
#include "gamedata/DataTags.h"
#include "net/assets/AssetGroups.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/home/boards/BoardSelectionWidget.h"
#include "ui/widgets/ButtonWidgets.h"
#include "ui/widgets/ModelPreview.h"

#include <map>

namespace kestrel::economy {
class IBoardService;
class IUpgradeService;
} // namespace kestrel::economy
namespace kestrel::ui {
class IUISpritesProvider;
}

namespace kestrel::ui {

/// Opened from a rider's details: a strip of every board, the one looked at turning in 3D, and Equip, which makes
/// it the rider's board and closes the screen. A locked board can be looked at but not equipped. The screen is
/// unloaded when it closes, so every opening is a new one.
class ScreenBoardSelection final : public UIScreenOf<ScreenBoardSelection>,
                                   public IWithActivationContext,
                                   public net::IRequiresAssetLoad {
public:
    using Dependencies = Needs<economy::IBoardService&, economy::IUpgradeService&, IUISpritesProvider&>;
    ScreenBoardSelection(economy::IBoardService& boardService, economy::IUpgradeService& upgradeService,
                         IUISpritesProvider& spritesProvider)
        : _boardService(boardService), _upgradeService(upgradeService), _spritesProvider(spritesProvider) {}
    /// The pattern in a template, which is only copied.
    ScreenBoardSelection() = default;

    void RequestAssets(net::AssetDependencyGroup& group) override;
    void ApplyContext(const UIActivationContext& context) override;

    /// The cells' callback.
    void ClickedToSelectNewBoard(DataTag boardDataTag, bool isUnlocked);
    void OnEquipBoard();
    void OnCloseBoardSelectionScreen();
    void OnUnloadBoardSelectionScreen();
    /// Whether an upgrade's timeline is playing, during which the strip takes no taps.
    [[nodiscard]] bool IsAnimating() const { return _playingBoardAnimation; }
    void SetPlayingBoardAnimation(bool playing) { _playingBoardAnimation = playing; }
    [[nodiscard]] bool ShowBreadcrumbForBoard(DataTag boardDataTag) const;

    [[nodiscard]] DataTag SelectedBoard() const { return _selectedBoard; }
    [[nodiscard]] DataTag EquipedBoard() const { return _equipedBoard; }
    [[nodiscard]] const std::map<DataTag, Ref<BoardSelectionWidget>>& Widgets() const { return _widgets; }

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS_AFTER(UIScreen, _boardSelectionWidgetTemplate, _content, _preview, _scrollRect, _equipButton,
                         _equipButtonState, _closeButton, _activeEquipButton, _inactiveEquipButton, _boardName)

private:
    void ClearWidgets();
    void SetupWidgets();
    void ShowInPreview(DataTag board);
    void SetEquipBoardButtonState(bool isUnlocked);
    void SetScrollPositionForSelectedBoard();
    Task<> SetButtonsNextFrame(int showing);

    Ref<BoardSelectionWidget> _boardSelectionWidgetTemplate;
    Ref<SceneObject> _content;
    Ref<ModelPreview> _preview;
    Ref<ScrollView> _scrollRect;
    Ref<Button> _equipButton;
    Ref<UIButtonState> _equipButtonState;
    Ref<Button> _closeButton;
    Ref<SceneObject> _activeEquipButton;
    Ref<SceneObject> _inactiveEquipButton;
    Ref<Label> _boardName;

    ServiceRef<economy::IBoardService> _boardService;
    ServiceRef<economy::IUpgradeService> _upgradeService;
    ServiceRef<IUISpritesProvider> _spritesProvider;
    std::map<DataTag, Ref<BoardSelectionWidget>> _widgets;
    DataTag _equipedBoard = DataTags::Boards::Default;
    DataTag _selectedBoard = DataTags::Boards::Default;
    std::function<void(DataTag)> _onEquipBoard;
    std::function<void()> _onCloseBoardSelection;
    bool _playingBoardAnimation = false;
    std::shared_ptr<net::IAssetGroup> _assetRequestHandle;
    Subscription _equipClick;
    Subscription _closeClick;
    int _showing = 0; ///< Counts the showings, so that a wait knows when its own has ended.
};

} // namespace kestrel::ui
