#include "ui/library/BackButton.h"

#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/layout/UIRect.h"
#include "engine/input/Input.h"
#include "ui/library/UIView.h"

namespace kestrel::ui {
namespace {

/// What a tap on the middle of the object would reach.
Ref<SceneObject> HitAtMiddle(SceneObject& object) {
    const Box2 bounds = UIRect::Of(object).ScreenBounds();
    return PerGame<CanvasSystem>().HitTest((bounds.Min + bounds.Max) / 2.0f);
}

/// Whether a tap on its middle would reach it: it is usable and no card, shade or wipe lies over it.
bool CanBeTapped(const Button& button) {
    if (!button.IsUsable()) {
        return false;
    }
    const Ref<SceneObject> hit = HitAtMiddle(button.Object());
    return hit && hit->GetComponentInParent<Button>().Get() == &button;
}

/// Whether a tap on its middle would reach its own screen, and so the area, which answers a tap anywhere there that
/// nothing of the screen takes first: it is usable and no other screen lies over it.
bool CanBeTouched(const TouchArea& area, const UIScreen& screen) {
    if (!area.IsUsable()) {
        return false;
    }
    const Ref<SceneObject> hit = HitAtMiddle(area.Object());
    return hit && hit->GetComponentInParent<UIScreen>().Get() == &screen;
}

/// The open tooltip of the screen that is drawn last, so on top, unless another screen lies over it. A tooltip that
/// lets touches through is seen through to its own screen.
Ref<ClosedByBack> TopmostOpen(const UIScreen& screen) {
    const std::vector<Ref<ClosedByBack>> open = screen.Object().GetComponentsInChildren<ClosedByBack>();
    for (auto marker = open.rbegin(); marker != open.rend(); ++marker) {
        const Ref<SceneObject> hit = HitAtMiddle((*marker)->Object());
        if (!hit || hit->GetComponentInParent<UIScreen>().Get() == &screen) {
            return *marker;
        }
    }
    return {};
}

} // namespace

void BackActionSystem::Run(EcsSystems&) {
    const Input& input = PerGame<Input>();
    // The field may have seen the key first this frame and stopped editing already.
    const bool editing = _wasEditing || input.IsTextInputActive();
    _wasEditing = input.IsTextInputActive();
    const std::vector<Ref<UIScreen>> screens = UIViews::ShownScreens();
    std::vector<const UIScreen*> shownBefore = std::exchange(_shownBefore, {});
    for (const Ref<UIScreen>& screen : screens) {
        _shownBefore.push_back(screen.Get());
    }
    if (!input.WasKeyPressed(Key) || editing) {
        return;
    }
    for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen) {
        if (std::ranges::find(shownBefore, screen->Get()) == shownBefore.end()) {
            continue;
        }
        if (const Ref<ClosedByBack> tooltip = TopmostOpen(**screen)) {
            tooltip->Object().SetActive(false);
            return;
        }
        for (const Ref<BackButton>& marker : (*screen)->Object().GetComponentsInChildren<BackButton>()) {
            if (const Ref<Button> button = marker->Object().GetComponent<Button>(); button && CanBeTapped(*button)) {
                button->Click();
                return;
            }
            if (const Ref<TouchArea> area = marker->Object().GetComponent<TouchArea>();
                area && CanBeTouched(*area, **screen)) {
                area->Touch();
                return;
            }
        }
    }
}

} // namespace kestrel::ui
