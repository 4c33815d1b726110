/*
 * Connects buttons and toggles to wired calls, async listeners and an animator. UIAsyncButton
 * hooks its object's button on enabling: a click disables the button, awaits the listeners in turn
 * and enables it again, while the wired calls run from a separate handler without waiting for
 * them. Disabling the component clears the click handlers and cancels the token the listeners
 * received.
 */
#include "ui/widgets/controls/ButtonWidgets.h"

#include "core/logging/Logs.h"
#include "engine/animation/Animator.h"

namespace kestrel::ui {

void UIButtonState::ChageState(State changeTo) {
    // The new state is stored before the calls run; entering the same state again makes none.
    if (std::exchange(_currentState, changeTo) == changeTo) {
        return;
    }
    for (const StateAcion& action : _stateActions) {
        if (action._state == changeTo) {
            Invoke(action._event);
        }
    }
}

Task<> UIAsyncClickHandler::Invoke(CancellationToken token) const {
    for (size_t index = 0; index < _listeners.size(); ++index) {
        // A copy, as the listener may edit the list.
        const UIAsyncListener listener = _listeners[index];
        co_await listener(token);
    }
}

void UIAsyncButton::OnEnable() {
    const Ref<Button> button = Object().GetComponent<Button>();
    _source.emplace();
    button->Clicked.Add([this, button] { HandleClick(button, _source->Token()).Forget(); });
    button->Clicked.Add([this] { Invoke(_calls); });
}

void UIAsyncButton::OnDisable() {
    if (const Ref<Button> button = Object().GetComponent<Button>()) {
        button->Clicked.Clear();
    }
    _source->Cancel();
}

Task<> UIAsyncButton::HandleClick(Ref<Button> button, CancellationToken token) {
    button->Interactable = false;
    try {
        co_await onClick.Invoke(token);
    } catch (const std::exception& error) {
        Logs::Default().Error("Error while calling click handler:");
        Logs::Default().Exception(error);
    }
    // The button may have been destroyed while the listeners ran, so it is checked again.
    if (button) {
        button->Interactable = true;
    }
}

void SlideToggleWidget::OnEnable() {
    const Ref<Toggle> toggle = Object().GetComponent<Toggle>();
    const auto show = [animator = Object().GetComponent<Animator>()](bool on) { animator->SetBool("Toggled", on); };
    show(toggle->IsOn());
    _changes = toggle->ValueChanged.Subscribe(show);
}

} // namespace kestrel::ui
