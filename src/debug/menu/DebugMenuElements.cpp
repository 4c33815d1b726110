/*
 * Connects the menu's elements to their widgets and runs the bound handlers as tasks. Interactive
 * elements subscribe to their widget in Awake; an event then starts a coroutine that locks the
 * widget, awaits the handler through Call and unlocks it. Failures come back as an Outcome and are
 * logged, so they do not escape through the forgotten task. OnDestroy cancels the element's token,
 * and the coroutines check that token after waiting, before they touch the element again. Radio
 * lists reuse toggles and bind themselves as the handler of each.
 */
#include "debug/menu/DebugMenuElements.h"

#include "engine/base/EngineLog.h"
#include "engine/base/TypeName.h"
#include "ui/widgets/controls/Dropdown.h"
#include "ui/widgets/controls/TextField.h"

namespace kestrel::debug {
namespace {

constexpr std::string_view LogTag = "debug-menu";

// Does nothing when the label is absent, so an element may leave its text widget unset.
void SetText(const Ref<Label>& label, std::string_view text) {
    if (label) {
        label->SetText(text);
    }
}

// Takes any widget reference with an Interactable member; an absent one is skipped.
void SetInteractable(const auto& control, bool interactable) {
    if (control) {
        control->Interactable = interactable;
    }
}

/// What a handler's task ended with: its value, or what it threw.
template <class T>
struct Outcome {
    // Empty exactly when Error is set, so a caller that has ruled out an error may read it
    // directly.
    std::optional<T> Value;
    std::exception_ptr Error;
};

// A task without a result has nothing to store, and std::optional<void> is not allowed, hence the
// separate form.
template <>
struct Outcome<void> {
    std::exception_ptr Error;
};

/// Waits for a handler's task like `co_await task` does, but hands back its failure instead of throwing it.
template <class T>
struct OutcomeAwaiter : Task<T>::EndAwaiter {
    // Runs when the task has ended. Reading the result is what throws a stored failure, so the
    // catch here turns both failure and cancellation exceptions into a plain value.
    Outcome<T> await_resume() const {
        Outcome<T> outcome;
        try {
            if constexpr (std::is_void_v<T>) {
                this->Awaited.Result();
            } else {
                outcome.Value = this->Awaited.Result();
            }
        } catch (...) {
            outcome.Error = std::current_exception();
        }
        return outcome;
    }
};

/// Starts a handler's task; what the start throws is handed back as a later failure would be.
template <class Start, class T = typename std::invoke_result_t<Start&>::ResultType>
OutcomeAwaiter<T> Call(Start start) {
    Task<T> task;
    try {
        // The start runs before Call returns, so the lambdas passed in can capture the caller's
        // locals by reference. The task it yields may go on much longer.
        task = start();
    } catch (...) {
        // Turns a throw from a handler that never produced a task into a task that has already
        // failed, so callers have a single failure path.
        task = TaskFromException<T>(std::current_exception());
    }
    // The inner braces fill the awaiter base with the task to wait for.
    return OutcomeAwaiter<T>{{std::move(task)}};
}

} // namespace

// Rethrows the exception to learn its type and message, as an exception_ptr cannot be inspected
// directly. Something not derived from std::exception, or a null pointer, is logged as "unknown"
// with an empty message.
void WarnHandlerFailure(std::string_view line, const std::exception_ptr& error) {
    std::string type = "unknown";
    std::string message;
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const std::exception& failure) {
        type = TypeName(typeid(failure));
        message = failure.what();
    } catch (...) {
    }
    EngineLog::Warning(LogTag, line);
    EngineLog::Warning(LogTag, fmt::format(" - Exception: {0}", type));
    EngineLog::Warning(LogTag, std::string(" - Message: ") + message);
}

void DebugMenuHeader::SetLabel(std::string_view label) {
    SetText(_label, label);
}

// Button

void DebugMenuButton::SetLabel(std::string_view label) {
    SetText(_label, label);
}

void DebugMenuButton::Awake() {
    if (_button) {
        // The event cannot wait for a task, so the task is let go; HandleClick catches the
        // handler's failures itself.
        _clicked = _button->Clicked.Subscribe([this] { HandleClick().Forget(); });
    }
}

// Ends the subscription first so that no new click arrives, then cancels the click in progress,
// and finally drops the bound function along with whatever it captured.
void DebugMenuButton::OnDestroy() {
    _clicked.Reset();
    _source.Cancel();
    _handler = {};
}

Task<> DebugMenuButton::HandleClick() {
    // The token is a local of the coroutine, so it can still be asked after the wait, when the
    // button may be gone.
    const CancellationToken token = _source.Token();
    // Blocks a second click while the first is still being handled.
    SetInteractable(_button, false);
    if (const Outcome<void> outcome = co_await Call([&] { return _handler.Handler(token); }); outcome.Error) {
        WarnHandlerFailure("Error while calling handler:", outcome.Error);
    }
    // A destroyed button is not touched again.
    if (!token.IsCancellationRequested()) {
        SetInteractable(_button, true);
    }
}

// Field

void DebugMenuField::SetLabel(std::string_view label) {
    SetText(_label, label);
}

std::string DebugMenuField::Value() const {
    return _value ? _value->Text() : std::string();
}

void DebugMenuField::SetValue(std::string_view value) {
    SetText(_value, value);
}

// Text input field

void DebugMenuInputField::Awake() {
    if (_inputField) {
        _ended = _inputField->EditEnded.Subscribe([this](const std::string& text) { HandleEndEdit(text).Forget(); });
    }
}

void DebugMenuInputField::OnDestroy() {
    _ended.Reset();
    _source.Cancel();
    _handler = {};
}

void DebugMenuInputField::SetLabel(std::string_view label) {
    SetText(_label, label);
}

std::string DebugMenuInputField::Value() const {
    return _inputField ? _inputField->Value() : std::string();
}

void DebugMenuInputField::SetValue(const std::string& value) {
    // Remembered even without a widget; HandleEndEdit puts it back when the handler refuses an
    // edit.
    _fallback = value;
    if (_inputField) {
        _inputField->SetValue(value);
    }
}

void DebugMenuInputField::SetContent(FieldContentType content) {
    _content = content;
    // The field lets every character in: a sign, a decimal point or a stray letter reaches the end of the edit, where
    // a typed field refuses what is not wholly a number, and the handler can refuse what is out of range.
    if (_inputField) {
        _inputField->Filter = ui::TextFilter::Any;
    }
}

// Takes the text by value, because the event's string need not outlive the first wait.
Task<> DebugMenuInputField::HandleEndEdit(std::string text) {
    const CancellationToken token = _source.Token();
    co_await Yield();
    // A field that went away while the edit ended is left alone, and so is a field that is already handling an edit.
    if (token.IsCancellationRequested() || !_inputField || !_inputField->Interactable) {
        co_return;
    }
    // Also serves as the busy mark: a further edit that ends during the wait finds this false at
    // the check above and is dropped.
    _inputField->Interactable = false;
    const Outcome<std::string> outcome = co_await Call([&] { return _handler.Handler(std::move(text), token); });
    if (token.IsCancellationRequested()) {
        co_return;
    }
    if (outcome.Error) {
        WarnHandlerFailure("Error updating value:", outcome.Error);
    } else {
        // Without an error there is always a value. The accepted text becomes the one to return to
        // after a later failure.
        _fallback = *outcome.Value;
    }
    if (_inputField) {
        // Shows the accepted text or the last good one. With "5" in place, typing "abc" into a
        // field whose handler throws brings back "5", while a handler that returns "7" shows "7"
        // and keeps it for next time.
        _inputField->SetValue(_fallback);
        _inputField->Interactable = true;
    }
}

// Toggle

void DebugMenuToggle::Awake() {
    if (_toggle) {
        _changed = _toggle->ValueChanged.Subscribe([this](bool value) { HandleChange(value).Forget(); });
    }
}

void DebugMenuToggle::OnDestroy() {
    _changed.Reset();
    _source.Cancel();
    _handler = {};
}

void DebugMenuToggle::SetLabel(std::string_view label) {
    SetText(_label, label);
}

bool DebugMenuToggle::Toggled() const {
    return _toggle && _toggle->IsOn();
}

void DebugMenuToggle::SetToggled(bool on) {
    if (_toggle) {
        // Written without a notification, so setting the state from code does not run the handler.
        _toggle->SetIsOnWithoutNotify(on);
    }
}

// The handler decides the final state: turning the toggle on while the handler returns false
// switches it off again. After a failure there is no value, and the toggle stays as the user left
// it.
Task<> DebugMenuToggle::HandleChange(bool value) {
    const CancellationToken token = _source.Token();
    SetInteractable(_toggle, false);
    const Outcome<bool> outcome = co_await Call([&] { return _handler.Handler(value, token); });
    if (outcome.Error) {
        WarnHandlerFailure("Error updating value:", outcome.Error);
    }
    // Comes after the warning, so a failure is logged even if the toggle was destroyed during the
    // wait.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    if (outcome.Value) {
        SetToggled(*outcome.Value);
    }
    SetInteractable(_toggle, true);
}

// Slider

void DebugMenuSlider::Awake() {
    if (_slider) {
        _changed = _slider->ValueChanged.Subscribe([this](float value) { HandleChange(value).Forget(); });
    }
}

void DebugMenuSlider::OnDestroy() {
    _changed.Reset();
    _source.Cancel();
    _handler = {};
}

void DebugMenuSlider::SetLabel(std::string_view label) {
    SetText(_label, label);
}

float DebugMenuSlider::Value() const {
    return _slider ? _slider->Value() : 0.0f;
}

void DebugMenuSlider::SetValue(float value) {
    if (_slider) {
        // No notification is sent, so HandleChange runs only for changes that the slider itself
        // reports.
        _slider->SetValueWithoutNotify(value);
    }
}

// The lower bound is in x and the upper in y; both are 0 without a slider.
Vec2 DebugMenuSlider::Range() const {
    return _slider ? Vec2(_slider->MinValue(), _slider->MaxValue()) : Vec2(0);
}

void DebugMenuSlider::SetRange(Vec2 range) {
    if (_slider) {
        _slider->SetMinValue(range.x);
        _slider->SetMaxValue(range.y);
    }
}

Task<> DebugMenuSlider::HandleChange(float value) {
    const CancellationToken token = _source.Token();
    // Locked for the length of the wait, so one change is handled at a time.
    SetInteractable(_slider, false);
    if (const Outcome<float> outcome = co_await Call([&] { return _handler.Handler(value, token); }); outcome.Error) {
        WarnHandlerFailure("Error while updating value:", outcome.Error);
    }
    if (!token.IsCancellationRequested()) {
        SetInteractable(_slider, true);
    }
}

// Dropdown

void DebugMenuDropdown::Awake() {
    if (_dropdown) {
        _changed = _dropdown->Changed.Subscribe([this](int index) { HandleChange(index).Forget(); });
    }
}

void DebugMenuDropdown::OnDestroy() {
    _changed.Reset();
    _source.Cancel();
    _handler = {};
}

int DebugMenuDropdown::SelectedIndex() const {
    return _dropdown ? _dropdown->Selected() : -1;
}

void DebugMenuDropdown::SetItems(std::vector<DebugItem> items) {
    // The items are kept because the widget knows only labels and indices; HandleChange needs them
    // to translate an index to an ID and back.
    _items = std::move(items);
    if (!_dropdown) {
        return;
    }
    std::vector<std::string> labels;
    labels.reserve(_items.size());
    for (const DebugItem& item : _items) {
        labels.push_back(item.Label);
    }
    try {
        _dropdown->SetItems(std::move(labels));
        // Passes -1 when no item is marked. The handler is not run for this first selection.
        _dropdown->SelectWithoutNotify(DebugMenuItemsExtensions::IndexOfSelected(_items));
    } catch (...) {
        // A failure while filling the widget is logged here and does not reach the code that
        // builds the menu.
        WarnHandlerFailure("Failed preselecting default value:", std::current_exception());
    }
}

Task<> DebugMenuDropdown::HandleChange(int index) {
    // Ignores an index without an item, such as -1 for no selection.
    if (index < 0 || index >= std::ssize(_items)) {
        co_return;
    }
    const CancellationToken token = _source.Token();
    SetInteractable(_dropdown, false);
    const Outcome<std::string> outcome = co_await Call([&] { return _handler.Handler(_items[index].ID, token); });
    if (outcome.Error) {
        WarnHandlerFailure("Error updating value:", outcome.Error);
    }
    if (token.IsCancellationRequested()) {
        co_return;
    }
    if (outcome.Value && _dropdown) {
        // The handler answers with an ID, which may differ from the one picked. With IDs a, b and
        // c, picking c and getting back b selects index 1; an ID that is not in the list gives -1.
        _dropdown->SelectWithoutNotify(DebugMenuItemsExtensions::IndexOfID(_items, *outcome.Value));
    }
    SetInteractable(_dropdown, true);
}

// Radio list

void DebugMenuRadios::OnDestroy() {
    _source.Cancel();
    _handler = {};
}

// Rebuilds the list from nothing. All children of this object are destroyed, not just earlier
// copies, so the template has to live elsewhere.
void DebugMenuRadios::SetItems(std::vector<DebugItem> items) {
    _items = std::move(items);
    for (const Ref<SceneObject>& child : Object().Children()) {
        DestroyImmediate(child);
    }
    // Keeps one slot per item, so that equal indices in both lists belong together; the slots stay
    // empty without a template.
    _toggles.assign(_items.size(), {});
    if (!_template) {
        return;
    }
    for (int i = 0; i < std::ssize(_items); ++i) {
        const Ref<SceneObject> copy = Instantiate(_template->Object(), Object());
        copy->SetLocalScale(Vec3(1));
        copy->SetLocalPosition(Vec3(0));
        copy->SetActive(true);
        const Ref<DebugMenuToggle> toggle = copy->GetComponent<DebugMenuToggle>();
        _toggles[i] = toggle;
        toggle->SetLabel(_items[i].Label);
        toggle->SetToggled(_items[i].Selected);
        // The toggle's new value is ignored, since a click on any entry means choosing it. The
        // returned bool goes back to DebugMenuToggle::HandleChange, which applies it as the
        // toggle's state.
        toggle->onChange().Bind([this, i](bool, const CancellationToken&) { return OnItemSelected(i); });
    }
}

Task<bool> DebugMenuRadios::OnItemSelected(int index) {
    const CancellationToken token = _source.Token();
    // `at` throws for an index outside the list, and as that happens inside the start it ends up
    // as a logged failure.
    const Outcome<std::string> outcome = co_await Call([&] { return _handler.Handler(_items.at(index).ID, token); });
    if (token.IsCancellationRequested()) {
        co_return false;
    }
    if (outcome.Error) {
        WarnHandlerFailure("Error updating value:", outcome.Error);
        co_return true;
    }
    const int selected = DebugMenuItemsExtensions::IndexOfID(_items, *outcome.Value);
    // Clicking b in a, b, c with a handler that returns b gives 1 for `selected`, so the loop
    // writes off, on, off. The writes send no notifications, so they do not come back here as new
    // choices.
    for (int j = 0; j < std::ssize(_toggles); ++j) {
        if (_toggles[j]) {
            _toggles[j]->SetToggled(j == selected);
        }
    }
    co_return true;
}

// Foldout

void DebugMenuFoldout::Awake() {
    if (_button) {
        _clicked = _button->Clicked.Subscribe([this] { Flip(); });
    }
}

void DebugMenuFoldout::SetLabel(std::string_view label) {
    SetText(_label, label);
}

// Reads the content's own active flag instead of keeping a second one, so it stays right when
// other code shows or hides the content. Without content the arrow is not turned either.
void DebugMenuFoldout::Flip() {
    if (!_content) {
        return;
    }
    const bool shown = !_content->ActiveSelf();
    _content->SetActive(shown);
    if (_arrow) {
        // The two rotations are held in degrees, while the quaternion is built from radians.
        _arrow->SetLocalRotation(Quat(glm::radians(shown ? _downRotation : _rightRotation)));
    }
}

} // namespace kestrel::debug
