/*
 * Runs one cell of the board strip and its presenter, which decides what choosing or leaving a
 * board does to its dot. The owner's Setup fills the cell and records whether it starts selected;
 * OnEnable then makes the presenter and replays that state on the animator, so Setup has to come
 * first. A tap changes nothing here: it goes to the owner's callback, which answers through the
 * two SetBoardWidgetAs methods.
 */
#include "ui/screens/home/boards/BoardSelectionWidget.h"

#include "economy/boards/BoardService.h"
#include "economy/upgrades/UpgradeService.h"
#include "engine/render/ShaderValues.h"

namespace kestrel::ui {
namespace {

bool CanBeUpgraded(const economy::IUpgradeService& upgrades, DataTag board) {
    const std::optional<economy::UpgradeStepLayoutData> data = upgrades.TryGetUpgradeLayoutData(board);
    return data && data->State == economy::UpgradeState::UnlockedAndUpgradable;
}

} // namespace

void BoardSelectionWidgetPresenter::SetBoardShadowColor(Color color) {
    PerGame<ShaderGlobals>().SetColor(std::string(economy::BoardsConfig::BoardShadowColorProperty), color);
}

// Without a dot there is nothing to settle. With one, a new board is stored as seen, while a dot
// shown for an upgrade is just hidden.
void BoardSelectionWidgetPresenter::OnSelectingBoardUpdateBreadcrumb(bool isShowingBreadcrumb, DataTag board) {
    if (!isShowingBreadcrumb) {
        return;
    }
    if (_boardService->IsBoardUnlockedButNotSeen(board)) {
        _boardService->SetBoardWasSeen(board, true);
    }
    _boardSelectionWidget->HideBreadcrumb();
}

// Shows the dot but does not hide one, so a new board that was not looked at keeps its mark.
void BoardSelectionWidgetPresenter::OnDeselectingBoardUpdateBreadcrumb(DataTag board) {
    if (CanBeUpgraded(*_upgradeService, board)) {
        _boardSelectionWidget->ShowBreadcrumb();
    }
}

void BoardSelectionWidget::Setup(const BoardSelectionWidgetContext& context) {
    _boardDataTag = context.BoardDataTag;
    _boardIcon->Sprite = context.BoardSprite;
    _onSelectedNewBoardCallback = context.OnSelectNewBoardCallback;
    // From here on the flag follows the selection, while the background below keeps marking the
    // equipped board.
    _equipped = context.Equiped;
    _equipedBackground->SetActive(context.Equiped);
    _color = context.Color;
    _isUnlocked = context.IsUnlocked;
    _lockedIcon->SetActive(!context.IsUnlocked);
    _boardIcon->Grayscale = !context.IsUnlocked;
    if (context.ShowBreadcrumb) {
        ShowBreadcrumb();
    } else {
        HideBreadcrumb();
    }
}

void BoardSelectionWidget::OnEnable() {
    // Made before the state is replayed, since both setters skip their dot handling while there is
    // no presenter.
    _boardSelectionWidgetPresenter.emplace(*this, *_boardService, *_upgradeService);
    if (_equipped) {
        SetBoardWidgetAsSelected();
    } else {
        SetBoardWidgetAsDeselected();
    }
    _click = _selectBoardButton->Clicked.Subscribe([this] { OnSelectedNewBoard(); });
}

void BoardSelectionWidget::OnDisable() {
    _click.Reset();
}

void BoardSelectionWidget::SetBoardWidgetAsSelected() {
    _equipped = true;
    _animator->SetBool(s_boardSelected, true);
    BoardSelectionWidgetPresenter::SetBoardShadowColor(_color);
    if (_boardSelectionWidgetPresenter) {
        _boardSelectionWidgetPresenter->OnSelectingBoardUpdateBreadcrumb(IsShowingBreadcrumb(), _boardDataTag);
    }
}

void BoardSelectionWidget::SetBoardWidgetAsDeselected() {
    _equipped = false;
    _animator->SetBool(s_boardSelected, false);
    if (_boardSelectionWidgetPresenter) {
        _boardSelectionWidgetPresenter->OnDeselectingBoardUpdateBreadcrumb(_boardDataTag);
    }
}

void BoardSelectionWidget::OnSelectedNewBoard() {
    if (_onSelectedNewBoardCallback) {
        _onSelectedNewBoardCallback(_boardDataTag, _isUnlocked);
    }
}

} // namespace kestrel::ui
