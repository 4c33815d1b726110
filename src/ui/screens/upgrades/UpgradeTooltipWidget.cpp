/*
 * Fills, places and closes the tooltip of an upgrade panel. Show stores the follow-up page,
 * activates the object, fills it from the first page and then places it beside its anchor with the
 * functions of TooltipPlacement. The bar makes one step widget per level and hands each a
 * callback; when a step's UpdateInfo runs, that callback swaps in the stored page. Closing rests
 * on the canvas selection: the tooltip selects itself when enabled, and losing the selection
 * closes it unless the pointer is over it.
 */
#include "ui/screens/upgrades/UpgradeTooltipWidget.h"

#include "core/util/UIRectExtensions.h"
#include "engine/base/Format.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/layout/UIRect.h"
#include "ui/localization/Localization.h"

namespace kestrel::ui {

using core::UIRectExtensions;

namespace TooltipPlacement {

// The pivot's share of the size turns the touching edge into a pivot position. For Bottom, an
// anchor whose Max.y is 140 and a tooltip 100 high with pivot 0.5 give y = 140 + 0.5 * 100 = 190,
// so the tooltip spans 140 to 240 and touches the anchor.
Vec2 Beside(AttachSide side, Vec2 pivot, const Box2& anchor, Vec2 size) {
    switch (side) {
    case AttachSide::Bottom:
        return {anchor.Center().x + (pivot.x - 0.5f) * size.x, anchor.Max.y + pivot.y * size.y};
    case AttachSide::Top:
        return {anchor.Center().x + (pivot.x - 0.5f) * size.x, anchor.Min.y - (1 - pivot.y) * size.y};
    case AttachSide::Right:
        return {anchor.Min.x - (1 - pivot.x) * size.x, anchor.Center().y - (0.5f - pivot.y) * size.y};
    case AttachSide::Left:
        return {anchor.Max.x + pivot.x * size.x, anchor.Center().y - (0.5f - pivot.y) * size.y};
    }
    return {0, 0};
}

Vec2 AlignWithWindow(Box2 rect, const Box2& window) {
    const auto shift = [&](int axis, float by) {
        rect.Min[axis] += by;
        rect.Max[axis] += by;
    };
    for (const int axis : {0, 1}) {
        // The upper limit goes first so that the lower one wins when both are broken. In a window
        // from 0 to 100, a span of -10 to 110 moves to -20 to 100 and then to 0 to 120.
        if (rect.Max[axis] > window.Max[axis]) {
            shift(axis, window.Max[axis] - rect.Max[axis]);
        }
        if (rect.Min[axis] < window.Min[axis]) {
            shift(axis, window.Min[axis] - rect.Min[axis]);
        }
    }
    return rect.Center();
}

Vec2 Gap(AttachSide side, Vec2 arrowSize) {
    switch (side) {
    case AttachSide::Bottom:
        return {0, arrowSize.y};
    case AttachSide::Left:
        return {arrowSize.x, 0};
    case AttachSide::Right:
        return {-arrowSize.x, 0};
    case AttachSide::Top:
        return {0, -arrowSize.y};
    }
    return {0, 0};
}

float ArrowDegrees(AttachSide side) {
    switch (side) {
    case AttachSide::Bottom:
        return 0;
    case AttachSide::Left:
        return 270;
    case AttachSide::Right:
        return 90;
    case AttachSide::Top:
        return 180;
    }
    return 0;
}

} // namespace TooltipPlacement

void UpgradeStepWidget::SetContext(const UpgradeTooltipPage::Step& step, std::function<void()> updateInfo) {
    UpgradeInfo->SetText(step.Text);
    _updateInfo = std::move(updateInfo);
    const UpgradeStepState state = step.StepState;
    // A Next step gets its tint below while its text stays hidden, and an Unlocked one keeps the
    // tint it had.
    UpgradeInfo->Object().SetActive(state == UpgradeStepState::Current || state == UpgradeStepState::NextAndAvailable);
    UnlockedHighlight->SetActive(state == UpgradeStepState::Unlocked || state == UpgradeStepState::Current);
    NextAndAvailableHighlight->SetActive(state == UpgradeStepState::NextAndAvailable);
    if (state == UpgradeStepState::Current) {
        UpgradeInfo->Tint = ActiveColor;
    } else if (state == UpgradeStepState::NextAndAvailable || state == UpgradeStepState::Next) {
        UpgradeInfo->Tint = NextColor;
    }
    if (StepAnimator && state == UpgradeStepState::NextAndAvailable) {
        StepAnimator->SetTrigger(NextActiveTrigger);
    }
    if (StepAnimator && step.Upgrading) {
        StepAnimator->SetTrigger(UpgradeTrigger);
    }
}

void UpgradeStepWidget::UpdateInfo() {
    if (_updateInfo) {
        _updateInfo();
    }
}

void UpgradeBarWidget::SetContext(const std::vector<UpgradeTooltipPage::Step>& steps, const std::string& header,
                                  const std::function<void()>& onClick) {
    for (const Ref<SceneObject>& child : Content->Children()) {
        Destroy(child);
    }
    HeaderText->SetText(header);
    for (const UpgradeTooltipPage::Step& step : steps) {
        const Ref<SceneObject> copy = Instantiate(StepTemplate, Content);
        copy->SetActive(true);
        copy->GetComponent<UpgradeStepWidget>()->SetContext(step, onClick);
    }
}

std::vector<Ref<UpgradeStepWidget>> UpgradeBarWidget::Steps() const {
    std::vector<Ref<UpgradeStepWidget>> steps;
    for (const Ref<SceneObject>& child : Content->Children()) {
        // Children that SetContext has destroyed can still be listed under Content, so they are
        // left out.
        if (!child->IsDestroyed()) {
            steps.push_back(child->GetComponent<UpgradeStepWidget>());
        }
    }
    return steps;
}

void UpgradeTooltipWidget::Show(const Ref<SceneObject>& attachTo, AttachSide side, const UpgradeTooltipPage& page,
                                std::optional<UpgradeTooltipPage> next) {
    _nextTooltipInfo = std::move(next);
    Object().SetActive(true);
    // The page goes in before Place, which measures the tooltip at the size that the rebuilt
    // layout gives it.
    SetContext(page);
    Place(attachTo, side);
}

void UpgradeTooltipWidget::SetContext(const UpgradeTooltipPage& page) {
    _page = page;
    Title->SetText(page.Title);
    Description->SetText(page.Description);
    const bool bar = !page.Upgrades.empty();
    Separator->SetActive(bar);
    UpgradeScaleRoot->SetActive(bar);
    Background->Tint = page.Active ? BackgroundActive : BackgroundInactive;
    ArrowImage->Tint = Background->Tint;
    Title->Tint = page.Active ? TitleActive : TitleInactive;
    Description->Tint = page.Active ? DescriptionActive : DescriptionInactive;
    UnlocksAtRoot->SetActive(!page.Active);
    UnlocksAt->SetText(Format(Localization::GetString("ui.tooltip.unlocks_at_level"), page.UnlockLevel));
    if (bar) {
        UpgradeBar->SetContext(page.Upgrades, page.UpgradeElement, [this] { SetNextInfoTooltip(); });
    }
    // Twice: the bar's rows size the column, which sizes the tooltip.
    UIRect::Of(Object()).RebuildLayout();
    UIRect::Of(Object()).RebuildLayout();
}

void UpgradeTooltipWidget::Place(const Ref<SceneObject>& attachTo, AttachSide side) {
    // A repeated Show for the remembered anchor leaves the tooltip where it stands and forgets the
    // anchor, so the Show after that measures and places again.
    if (attachTo == _lastAttachTo) {
        _lastAttachTo = {};
        return;
    }
    _lastAttachTo = attachTo;
    UIRect& self = UIRect::Of(Object());
    UIRect& arrow = UIRect::Of(*Arrow);
    const Box2 window = UIRectExtensions::GetWorldRect(UIRect::Of(*Object().Parent()), WindowOffset);
    const Box2 anchor = UIRectExtensions::GetWorldRect(UIRect::Of(*attachTo));
    const Box2 own = UIRectExtensions::GetWorldRect(self);
    const Box2 arrowRect = UIRectExtensions::GetWorldRect(arrow, ArrowOffset);

    Arrow->SetLocalRotation(AngleAxis(TooltipPlacement::ArrowDegrees(side), axis::Forward));
    // With pivot 0.5, a tooltip of 200 by 100, an anchor centred on x = 350 with its top at 140
    // and an arrow 20 high, Bottom gives (350, 140 + 50 + 20) = (350, 210). If the window ends at
    // x = 420, the span 250 to 450 moves left by 30 and the centre becomes (320, 210).
    const Vec2 at = TooltipPlacement::Beside(side, self.Pivot(), anchor, own.Size()) +
                    TooltipPlacement::Gap(side, arrowRect.Size());
    const float depth = self.WorldPosition().z;
    const Box2 placed{at - self.Pivot() * own.Size(), at + (Vec2(1) - self.Pivot()) * own.Size()};
    const Vec2 centre = TooltipPlacement::AlignWithWindow(placed, window);
    // The fit returns a centre but the position is that of the pivot, so the pivot's distance from
    // the centre is added back. The depth is kept.
    self.SetWorldPosition(Vec3(centre + (self.Pivot() - 0.5f) * own.Size(), depth));
    // The arrow keeps pointing at the anchor, whatever the window fit did to the tooltip.
    const Vec2 arrowAt = TooltipPlacement::Beside(side, arrow.Pivot(), anchor, arrow.Size());
    arrow.SetWorldPosition(Vec3(arrowAt, arrow.WorldPosition().z));
}

void UpgradeTooltipWidget::Close() {
    Object().SetActive(false);
}

void UpgradeTooltipWidget::OnEnable() {
    PerGame<CanvasSystem>().Select(Ref<SceneObject>(&Object()));
}

void UpgradeTooltipWidget::OnDisable() {
    // The follow-up page belongs to one showing; dropping it here keeps a late UpdateInfo from
    // turning a closed tooltip.
    _nextTooltipInfo.reset();
    _pointerIsOver = false;
    // The selection is cleared only while it is still this tooltip, so that another object's
    // selection survives.
    if (PerGame<CanvasSystem>().Selected().Get() == &Object()) {
        PerGame<CanvasSystem>().Select({});
    }
}

void UpgradeTooltipWidget::OnDeselect() {
    if (!_pointerIsOver) {
        Close();
    }
    // The anchor is remembered only while the touch is on it, which lets Place recognise a Show
    // that comes from that same touch.
    if (_lastAttachTo && !UIRectExtensions::IsTouchOverRect(UIRect::Of(*_lastAttachTo))) {
        _lastAttachTo = {};
    }
}

void UpgradeTooltipWidget::OnPointerEnter(const PointerEvent&) {
    _pointerIsOver = true;
    PerGame<CanvasSystem>().Select(Ref<SceneObject>(&Object()));
}

void UpgradeTooltipWidget::OnPointerExit(const PointerEvent&) {
    _pointerIsOver = false;
    // Something else may have taken the selection while the pointer was inside. Selecting the
    // tooltip again lets the next touch elsewhere deselect it, and so close it.
    PerGame<CanvasSystem>().Select(Ref<SceneObject>(&Object()));
}

void UpgradeTooltipWidget::SetNextInfoTooltip() {
    if (_nextTooltipInfo) {
        // The tooltip keeps its position, since Place is not called. If the new page has a bar,
        // filling it destroys the old steps, among them the one whose UpdateInfo led here, so that
        // method must not use its members after the callback.
        SetContext(*_nextTooltipInfo);
    }
}

} // namespace kestrel::ui
