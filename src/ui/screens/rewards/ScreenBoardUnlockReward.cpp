/*
 * Presents a won board. The screen takes the context, wires its buttons and keeps the board
 * turning each frame; its presenter finds the model, puts it on the stage, sets the name and
 * carries out what the buttons ask. The model can only be found if RequestAssets ran before
 * ApplyContext, since the presenter looks it up in the group requested there. Callers' callbacks
 * are collected as contexts arrive and run when the screen is disabled.
 */
#include "ui/screens/rewards/ScreenBoardUnlockReward.h"

#include "core/logging/Logs.h"
#include "economy/boards/BoardService.h"
#include "economy/riders/RiderService.h"
#include "engine/render/ShaderValues.h"
#include "run/boards/BoardReferencesConfig.h"
#include "ui/screens/home/riders/ScreenRiderDetails.h"

namespace kestrel::ui {
namespace {

constexpr AnimatorId PauseTrigger = "Pause";
constexpr AnimatorId StartWithTransparentBackground = "TransparentStart";
constexpr AnimatorId Activate = "Activate";

} // namespace

void BoardUnlockRewardPresenter::RequestAsset(net::AssetDependencyGroup& group) {
    // No context is passed here, so the menu assets of all boards are requested, not just those of
    // the won one.
    _assetRequestHandle = group.SetAssetReferences(_boardService.GetAllBoardInMenuAssetReference());
}

void BoardUnlockRewardPresenter::Present(DataTag boardDataTag) {
    _preview.Init();
    ShowUnlockedBoard(boardDataTag);
}

void BoardUnlockRewardPresenter::ShowUnlockedBoard(DataTag dataTag) {
    const economy::BoardsConfig::BoardAssets& asset = _boardService.GetBoardAsset(dataTag);
    // The shadow colour is a shader global, set even when the model turns out to be missing.
    PerGame<ShaderGlobals>().SetColor(std::string(economy::BoardsConfig::BoardShadowColorProperty), asset.Color);
    const auto references =
        _assetRequestHandle ? _assetRequestHandle->GetAsset<run::BoardReferencesConfig>(asset.References) : nullptr;
    // Covers three cases: nothing was requested, the configuration is not loaded, or it names no
    // menu model. The name is set in each of them.
    if (!references || !references->BoardInMenu) {
        Logs::UI().WarningFormat("No board to show in the menu for {0}", asset.References.Address);
        _preview.DisplayBoardTemplate({});
    } else {
        _preview.DisplayBoardTemplate(references->BoardInMenu);
    }
    _uiScreen.SetBoardName(_boardService.GetBoardOrDefaultName(dataTag));
}

void BoardUnlockRewardPresenter::PauseAnimationOnBoard() {
    if (const Ref<engine::Animator> board = _preview.BoardAnimator()) {
        board->SetTrigger(PauseTrigger);
    }
}

void BoardUnlockRewardPresenter::UnloadBoardRewardScreen() {
    _uiScreen.OwnLayout().Unload(ScreenBoardUnlockReward::Tag);
}

void BoardUnlockRewardPresenter::ShowRiderDetailScreen() {
    const UILayoutCommands layout = _uiScreen.OwnLayout();
    // Hides the screen and leaves it loaded, unlike Close, which unloads it.
    layout.Hide(ScreenBoardUnlockReward::Tag);
    auto details = std::make_shared<ScreenRiderDetailContext>();
    details->RiderDataTag = _riderService.GetSelectedRider();
    details->ShowNewBoardTooltip = true;
    layout.Show(ScreenRiderDetails::Tag, details);
}

// Created by whichever of Awake and RequestAssets comes first. Later calls must get the same
// presenter, as it holds the asset group in which Present searches.
BoardUnlockRewardPresenter& ScreenBoardUnlockReward::Presenter() {
    if (!_presenter) {
        _presenter = std::make_unique<BoardUnlockRewardPresenter>(*this, *_boardService, *_riderService, *_preview);
    }
    return *_presenter;
}

void ScreenBoardUnlockReward::Awake() {
    Presenter();
}

void ScreenBoardUnlockReward::RequestAssets(net::AssetDependencyGroup& group) {
    Presenter().RequestAsset(group);
}

void ScreenBoardUnlockReward::ApplyContext(const UIActivationContext& context) {
    const auto* unlock = dynamic_cast<const BoardUnlockRewardContext*>(&context);
    if (!unlock) {
        return;
    }
    // Each context brings its own callback, and each runs once, at the next hide.
    if (unlock->OnDisableCallback) {
        // Collected in a list, because a second context may arrive before the next hide: both
        // callbacks then run, in order of arrival.
        _onDisableCallbacks.push_back(unlock->OnDisableCallback);
    }
    _useTransparentBackground = unlock->UseTransparentBackground;
    _shownBoard = unlock->BoardDataTag;
    Presenter().Present(unlock->BoardDataTag);
}

void ScreenBoardUnlockReward::SetBoardName(const std::string& boardName) {
    _boardName->SetText(boardName);
}

void ScreenBoardUnlockReward::Bind() {
    _closeClick = _closeButton->Clicked.Subscribe([this] { Presenter().UnloadBoardRewardScreen(); });
    _showRiderClick = _showRiderDetailButton->Clicked.Subscribe([this] { Presenter().ShowRiderDetailScreen(); });
}

void ScreenBoardUnlockReward::Unbind() {
    _closeClick = {};
    _showRiderClick = {};
}

void ScreenBoardUnlockReward::OnEnable() {
    Bind();
    Presenter().PauseAnimationOnBoard();
    // Set before the trigger, so that the animation started by Activate already sees the right
    // backdrop.
    _animator->SetBool(StartWithTransparentBackground, _useTransparentBackground);
    _animator->SetTrigger(Activate);
}

void ScreenBoardUnlockReward::Update() {
    // The stage slows a spin down; topping it up keeps the board turning until a finger takes it.
    if (_preview->Board() && !_preview->IsTurningBack() && std::abs(_preview->Velocity()) < _turnSpeed) {
        // Adds only what is missing. With a turn speed of 40, a spin of 30 gets 10 and a spin of
        // -20 gets 60, which turns it round; 55 or -50 is left to slow down first.
        _preview->ApplyHorizontalVelocity(_turnSpeed - _preview->Velocity());
    }
}

void ScreenBoardUnlockReward::OnDisable() {
    Unbind();
    // A callback may show the next screen, even this one again with a callback of its own.
    const std::vector<std::function<void()>> callbacks = std::exchange(_onDisableCallbacks, {});
    // Loops over the local list, so a callback that leads to ApplyContext can add to the member
    // without disturbing the loop; the added one waits for the next hide.
    for (const std::function<void()>& callback : callbacks) {
        callback();
    }
}

} // namespace kestrel::ui
