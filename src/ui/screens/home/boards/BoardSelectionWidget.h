#pragma once

#include "core/container/DiContainer.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/scene/ComponentServices.h"
#include "gamedata/DataTag.h"

#include <functional>

namespace kestrel::economy {
class IBoardService;
class IUpgradeService;
} // namespace kestrel::economy

namespace kestrel::ui {

struct BoardSelectionWidgetContext {
    gamedata::DataTag BoardDataTag;
    std::shared_ptr<Sprite> BoardSprite;
    std::function<void(gamedata::DataTag, bool)> OnSelectNewBoardCallback;
    bool Equiped = false; ///< The board that the rider rode when the screen opened.
    bool IsUnlocked = false;
    Color Color;
    bool ShowBreadcrumb = false;
};

class BoardSelectionWidget;

/// What a board's cell asks of the services when it is chosen or left.
class BoardSelectionWidgetPresenter {
public:
    BoardSelectionWidgetPresenter(BoardSelectionWidget& widget, economy::IBoardService& boardService,
                                  const economy::IUpgradeService& upgradeService)
        : _boardSelectionWidget(&widget), _boardService(&boardService), _upgradeService(&upgradeService) {}

    /// The shadow under every board in view takes the chosen board's colour.
    static void SetBoardShadowColor(Color color);
    /// A new board has been seen once it is chosen.
    void OnSelectingBoardUpdateBreadcrumb(bool isShowingBreadcrumb, gamedata::DataTag board);
    /// A board left with an upgrade in reach marks itself again.
    void OnDeselectingBoardUpdateBreadcrumb(gamedata::DataTag board);

private:
    BoardSelectionWidget* _boardSelectionWidget;
    economy::IBoardService* _boardService;
    const economy::IUpgradeService* _upgradeService;
};

/// One board in the strip of the board selection screen: its icon, grey with a lock until it is unlocked, the mark
/// of the equipped board, and a dot while there is something new about it. Its animator's flag "Select" lifts the
/// board that is looked at.
class BoardSelectionWidget final : public Component {
public:
    static constexpr AnimatorId s_boardSelected = "Select";

    using Dependencies = Needs<economy::IBoardService&, const economy::IUpgradeService&>;
    BoardSelectionWidget(economy::IBoardService& boardService, const economy::IUpgradeService& upgradeService)
        : _boardService(boardService), _upgradeService(upgradeService) {}
    /// The pattern in a template, which is only copied.
    BoardSelectionWidget() = default;

    void Setup(const BoardSelectionWidgetContext& context);
    void SetBoardWidgetAsSelected();
    void SetBoardWidgetAsDeselected();
    void ShowBreadcrumb() { _breadcrumb->SetActive(true); }
    void HideBreadcrumb() { _breadcrumb->SetActive(false); }

    [[nodiscard]] gamedata::DataTag BoardDataTag() const { return _boardDataTag; }
    [[nodiscard]] bool IsSelected() const { return _equipped; }
    [[nodiscard]] bool IsUnlocked() const { return _isUnlocked; }
    [[nodiscard]] bool IsShowingBreadcrumb() const { return _breadcrumb->ActiveSelf(); }

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS(_boardIcon, _animator, _selectBoardButton, _equipedBackground, _lockedIcon, _breadcrumb)

private:
    void OnSelectedNewBoard();

    Ref<Image> _boardIcon;
    Ref<Animator> _animator;
    Ref<Button> _selectBoardButton;
    Ref<SceneObject> _equipedBackground;
    Ref<SceneObject> _lockedIcon;
    Ref<SceneObject> _breadcrumb;

    ServiceRef<economy::IBoardService> _boardService;
    ServiceRef<const economy::IUpgradeService> _upgradeService;
    gamedata::DataTag _boardDataTag;
    bool _isUnlocked = false;
    std::function<void(gamedata::DataTag, bool)> _onSelectedNewBoardCallback;
    Color _color;
    bool _equipped = false;
    std::optional<BoardSelectionWidgetPresenter> _boardSelectionWidgetPresenter;
    Subscription _click;
};

} // namespace kestrel::ui
