/*
 * Lets the player look through the boards, upgrade them and equip one. ApplyContext takes the
 * equipped board and the callbacks, then builds the cells, the upgrade panel and the preview from
 * them. A tap on a cell comes back through ClickedToSelectNewBoard, which moves _selectedBoard;
 * the panel, the preview and the Equip button all work from that board, while _equipedBoard keeps
 * the one the screen opened with. _playingBoardAnimation blocks taps and purchases from a
 * successful upgrade until the timeline's tooltip signal or a hide.
 */
#include "ui/screens/home/boards/ScreenBoardSelection.h"

#include "core/container/SceneObjectContext.h"
#include "core/logging/Logs.h"
#include "economy/boards/BoardService.h"
#include "economy/upgrades/UpgradeService.h"
#include "engine/canvas/graphics/Panel.h"
#include "run/boards/BoardReferencesConfig.h"
#include "run/flow/SharedData.h"
#include "ui/localization/Localization.h"
#include "ui/screens/home/boards/BoardSelectionContexts.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {

void ScreenBoardSelection::Awake() {
    InitUpgradePanel();
}

void ScreenBoardSelection::InitUpgradePanel() {
    // The first call finds false and goes on; later ones stop here, as a second Add would run
    // OnBoardUpgrade twice for a tap.
    if (std::exchange(_upgradePanelReady, true)) {
        return;
    }
    _upgradePanelWidget->OnUpgradeEvent().Add([this] { OnBoardUpgrade(); });
    _upgradePanelWidget->Init({.Profile = _sharedData->Profile.get(),
                               .Upgrades = &*_upgradeService,
                               .Sprites = &*_spritesProvider,
                               .Perks = _perks},
                              {.Title = Localization::GetString("ui.multiplier.title_board"),
                               .Description = Localization::GetString("ui.multiplier.description_board"),
                               .UpgradeElement = Localization::GetString("ui.multiplier.upgradeText"),
                               .Side = AttachSide::Bottom},
                              AttachSide::Bottom, [this] { return IsAnimating(); });
}

// Keeps the handle of the requested group, from which ShowInPreview later takes each board's
// references.
void ScreenBoardSelection::RequestAssets(net::AssetDependencyGroup& group) {
    _assetRequestHandle = group.SetAssetReferences(_boardService->GetAllBoardInMenuAssetReference());
}

// A context of another type is ignored and leaves the screen as it was. For the right one the
// order counts: the boards are set first, because the panel, the cells and the preview all read
// _selectedBoard, and the panel is initialised before it is refreshed.
void ScreenBoardSelection::ApplyContext(const UIActivationContext& context) {
    const auto* boards = dynamic_cast<const BoardSelectionActivationContext*>(&context);
    if (!boards) {
        return;
    }
    _equipedBoard = _selectedBoard = boards->CurrentEquipedBoard;
    _preview->Init();
    // A screen that has just been loaded receives its context before it wakes.
    InitUpgradePanel();
    RefreshEntireUpgradePanel();
    _onEquipBoard = boards->OnEquipeBoard;
    _onCloseBoardSelection = boards->OnCloseBoardSelection;
    // Old cells go before new ones are made: SetupWidgets overwrites the map entries, so a second
    // context would otherwise leave the earlier cells in the strip with nothing pointing to them.
    ClearWidgets();
    SetupWidgets();
    ShowInPreview(_selectedBoard);
}

void ScreenBoardSelection::ClearWidgets() {
    for (const auto& [board, widget] : _widgets) {
        if (widget) {
            Destroy(widget->Object());
        }
    }
    _widgets.clear();
}

void ScreenBoardSelection::SetupWidgets() {
    for (const economy::BoardsConfig::BoardAssets& asset : _boardService->GetAllBoardAssets()) {
        // Made through the screen's container, so that the cell has the services before it wakes.
        const Ref<BoardSelectionWidget> widget =
            core::DIHelpers::InstantiateWithContext(Object(), _boardSelectionWidgetTemplate, _content);
        widget->Object().SetLocalScale(Vec3(1));
        // Named for its board, so that a player's script can find it.
        std::string name = DataTags::NameOf(asset.DataTag);
        // Drops the part up to the first dot: "Boards.Red" would become "Red". A name without a
        // dot stays whole, since npos + 1 wraps round to 0.
        widget->Object().SetName(name.substr(name.find('.') + 1));
        widget->Setup({.BoardDataTag = asset.DataTag,
                       .BoardSprite = _spritesProvider->GetSprite(asset.Icon),
                       .OnSelectNewBoardCallback =
                           [this](DataTag board, bool isUnlocked) { ClickedToSelectNewBoard(board, isUnlocked); },
                       .Equiped = asset.DataTag == _selectedBoard,
                       .IsUnlocked = _boardService->IsBoardUnlocked(asset.DataTag),
                       .Color = asset.Color,
                       .ShowBreadcrumb = ShowBreadcrumbForBoard(asset.DataTag)});
        // Activated after Setup, because the cell's OnEnable reads the selected flag, the colour
        // and the dot that Setup has just set.
        widget->Object().SetActive(true);
        _widgets[asset.DataTag] = widget;
    }
}

void ScreenBoardSelection::ShowInPreview(DataTag board) {
    const economy::BoardsConfig::BoardAssets& asset = _boardService->GetBoardAsset(board);
    // Set before the assets are looked up, so the name matches the chosen board even when there is
    // no model to show.
    _boardName->SetText(_boardService->GetBoardOrDefaultName(board));
    const auto references =
        _assetRequestHandle ? _assetRequestHandle->GetAsset<run::BoardReferencesConfig>(asset.References) : nullptr;
    if (!references || !references->BoardInMenu) {
        // The strip still works; only the turning board is missing.
        Logs::UI().WarningFormat("No board to show in the menu for {0}", asset.References.Address);
        _preview->DisplayBoardTemplate({});
        return;
    }
    _preview->DisplayBoardTemplate(references->BoardInMenu);
}

void ScreenBoardSelection::OnDrag(const PointerEvent& event) {
    // The sign is turned round: a drag to the right, with a positive x, gives the preview a
    // negative velocity.
    _preview->ApplyHorizontalVelocity(-event.Delta.x);
}

void ScreenBoardSelection::OnEnable() {
    // Gives this showing its own number, which the wait below carries. If the first showing is 1
    // and the screen is hidden before the next frame, OnDisable makes it 2 and the wait ends
    // without touching the screen; showing it again makes it 3, so the old wait still does not
    // match.
    ++_showing;
    _equipClick = _equipButton->Clicked.Subscribe([this] { OnEquipBoard(); });
    _closeClick = _closeButton->Clicked.Subscribe([this] { OnCloseBoardSelectionScreen(); });
    SetEquipBoardButtonState(_boardService->IsBoardUnlocked(_selectedBoard));
    SetButtonsNextFrame(_showing).Forget();
}

void ScreenBoardSelection::OnDisable() {
    ++_showing;
    _equipClick.Reset();
    _closeClick.Reset();
    // An upgrade whose timeline is cut short by the hide never sends the signal that would end this.
    _upgradeTimelinePlayer->Stop();
    _playingBoardAnimation = false;
}

Task<> ScreenBoardSelection::SetButtonsNextFrame(int showing) {
    // The strip's layout has placed its cells by then.
    co_await NextFrame();
    if (showing != _showing) {
        co_return;
    }
    SetEquipBoardButtonState(_boardService->IsBoardUnlocked(_selectedBoard));
    SetScrollPositionForSelectedBoard();
}

// Scrolls by the cell's place among its siblings, from 0 at the first to 1 at the last: with five
// boards, the cell at index 2 gives 2 / 4 = 0.5. The divisor is at least 1, so a single board
// gives 0 instead of dividing by zero. A selected board without a cell leaves the strip where it
// is.
void ScreenBoardSelection::SetScrollPositionForSelectedBoard() {
    const auto selected = _widgets.find(_selectedBoard);
    if (selected == _widgets.end() || !selected->second) {
        return;
    }
    const int index = selected->second->Object().SiblingIndex();
    const int count = static_cast<int>(_widgets.size());
    _scrollRect->SetHorizontalNormalizedPosition(static_cast<float>(index) /
                                                 static_cast<float>(std::max(count - 1, 1)));
}

// A dot means either a new board or an upgrade within reach. It may be set on the selected board
// too; that cell hides it again when it takes on its selected state.
bool ScreenBoardSelection::ShowBreadcrumbForBoard(DataTag board) const {
    if (_boardService->IsBoardUnlockedButNotSeen(board)) {
        return true;
    }
    const std::optional<economy::UpgradeStepLayoutData> data = _upgradeService->TryGetUpgradeLayoutData(board);
    return data && data->State == economy::UpgradeState::UnlockedAndUpgradable;
}

void ScreenBoardSelection::ClickedToSelectNewBoard(DataTag board, bool isUnlocked) {
    if (_playingBoardAnimation) {
        return;
    }
    // The old cell is left before the new one is chosen. When the same board is tapped again,
    // leaving it may bring its upgrade dot back, and choosing it straight after hides it.
    if (const auto previous = _widgets.find(_selectedBoard); previous != _widgets.end()) {
        previous->second->SetBoardWidgetAsDeselected();
    }
    _selectedBoard = board;
    if (const auto next = _widgets.find(board); next != _widgets.end()) {
        next->second->SetBoardWidgetAsSelected();
    }
    // Has to follow the change of _selectedBoard, as the panel's context and the button's state
    // are worked out from that field.
    RefreshEntireUpgradePanel();
    ShowInPreview(board);
    SetEquipBoardButtonState(isUnlocked);
}

// Two questions are answered apart: whether the board is unlocked picks which of the two button
// objects shows, and whether it is already equipped picks the button's state.
void ScreenBoardSelection::SetEquipBoardButtonState(bool isUnlocked) {
    _equipButtonState->ChageState(_selectedBoard == _equipedBoard ? UIButtonState::State::ActiveError
                                                                  : UIButtonState::State::Active);
    _activeEquipButton->SetActive(isUnlocked);
    _inactiveEquipButton->SetActive(!isUnlocked);
    // Grey while a tap would change nothing: the board is locked, or already the rider's.
    if (const Ref<Panel> look = _equipButton->Object().GetComponent<Panel>()) {
        look->Grayscale = !isUnlocked || _selectedBoard == _equipedBoard;
    }
}

void ScreenBoardSelection::OnEquipBoard() {
    // The service stores any board it is given, so a locked one stops here.
    if (!_boardService->IsBoardUnlocked(_selectedBoard)) {
        return;
    }
    // Stored before the callback, so whoever hears of the new board finds the service already
    // told. The close callback is not called on this path; an opener gets one outcome or the
    // other.
    _boardService->SetSelected(_selectedBoard);
    if (_onEquipBoard) {
        _onEquipBoard(_selectedBoard);
    }
    OnUnloadBoardSelectionScreen();
}

// Leaves without storing anything, so a board that was merely looked at does not become the
// rider's.
void ScreenBoardSelection::OnCloseBoardSelectionScreen() {
    if (_onCloseBoardSelection) {
        _onCloseBoardSelection();
    }
    OnUnloadBoardSelectionScreen();
}

void ScreenBoardSelection::OnUnloadBoardSelectionScreen() {
    OwnLayout().Unload(Tag);
}

// Empty when the service has no upgrade data for the selected board; RefreshEntireUpgradePanel
// then leaves the panel untouched.
std::optional<UpgradePanelWidget::Context> ScreenBoardSelection::TryGetUpgradePanelContext() const {
    auto layout = _upgradeService->TryGetUpgradeLayoutData(_selectedBoard);
    if (!layout) {
        return std::nullopt;
    }
    return UpgradePanelWidget::Context{std::move(*layout),
                                       _boardService->GetLocalizedUnlockedMessageForBoard(_selectedBoard)};
}

void ScreenBoardSelection::RefreshEntireUpgradePanel() {
    if (auto context = TryGetUpgradePanelContext()) {
        _upgradePanelWidget->SetContextAndRefreshEntireLayout(std::move(*context));
    }
}

void ScreenBoardSelection::OnBoardUpgrade() {
    // A tap while the last upgrade still plays would buy a second level unseen; one that could not buy it says so.
    if (_playingBoardAnimation) {
        if (!_upgradeService->CanUpgrade(_selectedBoard)) {
            _upgradePanelWidget->PlayNotEnoughCoinsAnimation();
        }
        return;
    }
    const Vec3 start = _upgradePanelWidget->Object().Position();
    // The purchase itself happens here, and a refusal changes nothing but the panel's animation.
    if (!_upgradeService->TryUpgradeBoard(_selectedBoard, start)) {
        _upgradePanelWidget->PlayNotEnoughCoinsAnimation();
        return;
    }
    // The context is fetched after the purchase, so it describes the board's new step. The result
    // becomes the flag: if PlayUpgrade returns false, the strip and the button go on taking taps
    // at once.
    _playingBoardAnimation = _upgradePanelWidget->PlayUpgrade(*_upgradeTimelinePlayer, _preview->BoardAnimator(),
                                                              TryGetUpgradePanelContext());
}

// Called by the upgrade's timeline. Besides the tooltip it ends the blocked time, so a timeline
// without this signal would keep the strip locked until the screen is hidden.
void ScreenBoardSelection::TimelineCallbackPlayAnimatedTooltip() {
    _upgradePanelWidget->TimelineCallbackPlayAnimatedTooltip();
    _playingBoardAnimation = false;
}

// Also a timeline signal, but it leaves the flag alone: taps stay blocked until the tooltip's
// signal arrives.
void ScreenBoardSelection::TimelineCallbackRefreshPerksAndMultiplier() {
    _upgradePanelWidget->RefreshPerksAndMultiplier();
}

} // namespace kestrel::ui
