#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"
#include "gamedata/DataTags.h"
#include "net/assets/AssetGroups.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/library/UIScreen.h"
#include "ui/screens/preview/BoardPreviewStage.h"
#include "ui/screens/rewards/RewardContexts.h"

namespace kestrel::economy {
class IBoardService;
class IRiderService;
} // namespace kestrel::economy

namespace kestrel::ui {

class ScreenBoardUnlockReward;

/// Finds the won board's menu model among the assets that the screen loaded, and puts it on the stage.
class BoardUnlockRewardPresenter {
public:
    BoardUnlockRewardPresenter(ScreenBoardUnlockReward& screen, economy::IBoardService& boardService,
                               economy::IRiderService& riderService, BoardPreviewStage& preview)
        : _uiScreen(screen), _boardService(boardService), _riderService(riderService), _preview(preview) {}

    void RequestAsset(net::AssetDependencyGroup& group);
    void Present(DataTag boardDataTag);
    void ShowUnlockedBoard(DataTag dataTag);
    /// The board holds still on the stage, which turns it.
    void PauseAnimationOnBoard();
    void UnloadBoardRewardScreen();
    void ShowRiderDetailScreen();

private:
    ScreenBoardUnlockReward& _uiScreen;
    economy::IBoardService& _boardService;
    economy::IRiderService& _riderService;
    BoardPreviewStage& _preview;
    std::shared_ptr<net::IAssetGroup> _assetRequestHandle;
};

/// Presents a board that the player has won: it turns on a stage under its name, with Close, which unloads the
/// screen, and Show rider, which opens the selected rider's details with the new board pointed out. Over another
/// reward screen it starts with a see-through backdrop. Every hide runs the caller's callback once.
class ScreenBoardUnlockReward final : public UIScreenOf<ScreenBoardUnlockReward>,
                                      public IWithActivationContext,
                                      public net::IRequiresAssetLoad {
public:
    static constexpr DataTag Tag = DataTags::Screens::BoardUnlockReward;

    using Dependencies = Needs<economy::IBoardService&, economy::IRiderService&>;
    ScreenBoardUnlockReward(economy::IBoardService& boardService, economy::IRiderService& riderService)
        : _boardService(boardService), _riderService(riderService) {}
    /// The pattern in a template, which is only copied.
    ScreenBoardUnlockReward() = default;

    void RequestAssets(net::AssetDependencyGroup& group) override;
    void ApplyContext(const UIActivationContext& context) override;
    void SetBoardName(const std::string& boardName);
    void Bind();
    void Unbind();

    [[nodiscard]] DataTag ShownBoard() const { return _shownBoard; }
    [[nodiscard]] const BoardPreviewStage& Preview() const { return *_preview; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    KESTREL_FIELDS_AFTER(UIScreen, _preview, _closeButton, _showRiderDetailButton, _boardName, _animator, _turnSpeed)

private:
    friend class BoardUnlockRewardPresenter;
    BoardUnlockRewardPresenter& Presenter();

    Ref<BoardPreviewStage> _preview;
    Ref<Button> _closeButton;
    Ref<Button> _showRiderDetailButton;
    Ref<Label> _boardName;
    Ref<engine::Animator> _animator;
    float _turnSpeed = 40; ///< The stage's spin that the board keeps while no finger turns it.

    ServiceRef<economy::IBoardService> _boardService;
    ServiceRef<economy::IRiderService> _riderService;
    std::unique_ptr<BoardUnlockRewardPresenter> _presenter;
    std::vector<std::function<void()>> _onDisableCallbacks;
    bool _useTransparentBackground = false;
    DataTag _shownBoard = DataTag::None;
    Subscription _closeClick;
    Subscription _showRiderClick;
};

} // namespace kestrel::ui
