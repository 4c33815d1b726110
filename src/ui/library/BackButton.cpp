#include "ui/library/BackButton.h"

#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/layout/UIRect.h"
#include "engine/input/Input.h"
#include "ui/library/UIView.h"

namespace kestrel::ui {
namespace {

/// Whether a tap on its middle would reach it: it is usable and no card, shade or wipe lies over it.
bool CanBeTapped(const Button& button) {
    if (!button.IsUsable()) {
        return false;
    }
    const Box2 bounds = UIRect::Of(button.Object()).ScreenBounds();
    const Ref<SceneObject> hit = PerGame<CanvasSystem>().HitTest((bounds.Min + bounds.Max) / 2.0f);
    return hit && hit->GetComponentInParent<Button>().Get() == &button;
}

} // namespace

void BackActionSystem::Run(EcsSystems&) {
    const Input& input = PerGame<Input>();
    // The field may have seen the key first this frame and stopped editing already.
    const bool editing = _wasEditing || input.IsTextInputActive();
    _wasEditing = input.IsTextInputActive();
    if (!input.WasKeyPressed(Key) || editing) {
        return;
    }
    const std::vector<Ref<UIScreen>> screens = UIViews::ShownScreens();
    for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen) {
        for (const Ref<BackButton>& marker : (*screen)->Object().GetComponentsInChildren<BackButton>()) {
            if (const Ref<Button> button = marker->Object().GetComponent<Button>(); button && CanBeTapped(*button)) {
                button->Click();
                return;
            }
        }
    }
}

} // namespace kestrel::ui
