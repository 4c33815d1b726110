/*
 * Implements the debug menu's items as scene components, one final class for each item interface
 * in IDebugMenuBuilder.h. The button, input field, toggle, slider and dropdown share one shape: a
 * control, a subscription to it, a handler that callers reach by reference and bind, and a
 * cancellation source for handler calls that still wait. A user's change goes from the control
 * through a private coroutine to the bound handler. The interfaces set what becomes of the
 * handler's result, and this differs from item to item. The radio list is made of toggles instead
 * of a control of its own, and the foldout calls no handler at all.
 */
#pragma once

#include "debug/menu/IDebugMenuBuilder.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"
#include "ui/widgets/controls/Dropdown.h"
#include "ui/widgets/controls/TextField.h"

namespace kestrel::debug {

// The builder gives every item its texts and state as it makes it. An item listens to its control from its first
// activation, which for an item in a folded foldout comes when the foldout opens.

/// Writes a failed handler to the engine's log as three warnings: the line, the exception's type and its message.
void WarnHandlerFailure(std::string_view line, const std::exception_ptr& error);

// The items go directly under the group's own object, so both accessors return the same one.
// Clearing a builder bound to it destroys the items but leaves the group.
class DebugMenuGroup final : public Component, public IDebugMenuGroup {
public:
    [[nodiscard]] Ref<SceneObject> sceneObject() const override { return Object(); }
    [[nodiscard]] Ref<SceneObject> Content() const override { return Object(); }
};

class DebugMenuHeader final : public Component, public IDebugMenuHeader {
public:
    [[nodiscard]] Ref<SceneObject> sceneObject() const override { return Object(); }
    void SetLabel(std::string_view label) override;

    KESTREL_FIELDS(_label)

private:
    Ref<Label> _label;
};

class DebugMenuButton final : public Component, public IDebugMenuButton {
public:
    [[nodiscard]] Ref<SceneObject> sceneObject() const override { return Object(); }
    void SetLabel(std::string_view label) override;
    // A reference to the member itself, so that binding through it changes what later clicks run.
    // It must not be kept longer than the item lives.
    [[nodiscard]] ClickHandler& onClick() override { return _handler; }

    void Awake() override;
    void OnDestroy() override;

    // Lists only the references to other components; the handler, the cancellation source and the
    // subscription are run-time state and stay out.
    KESTREL_FIELDS(_label, _button)

private:
    Task<> HandleClick();

    Ref<Label> _label;
    Ref<engine::Button> _button;
    ClickHandler _handler;
    // One source for each item, so that destroying it can cancel its own waiting handler while
    // those of other items go on.
    CancellationSource _source;
    Subscription _clicked;
};

class DebugMenuField final : public Component, public IDebugField {
public:
    [[nodiscard]] Ref<SceneObject> sceneObject() const override { return Object(); }
    void SetLabel(std::string_view label) override;
    [[nodiscard]] std::string Value() const override;
    void SetValue(std::string_view value) override;

    KESTREL_FIELDS(_label, _value)

private:
    Ref<Label> _label;
    Ref<Label> _value;
};

class DebugMenuInputField final : public Component, public IDebugInputField<> {
public:
    [[nodiscard]] Ref<SceneObject> sceneObject() const override { return Object(); }
    void SetLabel(std::string_view label) override;
    // The typed wrapper ignores the text passed to its handler and parses this instead. While an
    // edit is being handled it must therefore give the newly typed text, not the fallback.
    [[nodiscard]] std::string Value() const override;
    void SetValue(const std::string& value) override;
    void SetContent(FieldContentType content) override;
    [[nodiscard]] core::ValueHandler<std::string>& OnEndEdit() override { return _handler; }

    /// The last accepted text.
    [[nodiscard]] const std::string& Fallback() const { return _fallback; }
    [[nodiscard]] FieldContentType Content() const { return _content; }

    void Awake() override;
    void OnDestroy() override;

    KESTREL_FIELDS(_label, _inputField)

private:
    // Takes the text by value because the coroutine can outlive the caller's string. Example for a
    // typed int field whose last accepted text is "5": typing " +7 " hands 7 to the typed handler,
    // and if that returns 7 the field shows "7"; typing "abc" throws while parsing, and "5" comes
    // back.
    Task<> HandleEndEdit(std::string text);

    Ref<Label> _label;
    Ref<ui::TextField> _inputField;
    // For a typed field the bound closure holds a shared pointer to the wrapper, which is how the
    // wrapper stays alive without an owner elsewhere.
    core::ValueHandler<std::string> _handler;
    CancellationSource _source;
    // Needed because the control already shows the new text when the handler runs, so a refused
    // edit could not be undone from the control alone.
    std::string _fallback;
    FieldContentType _content = FieldContentType::Any;
    Subscription _ended;
};

class DebugMenuToggle final : public Component, public IDebugToggle {
public:
    [[nodiscard]] Ref<SceneObject> sceneObject() const override { return Object(); }
    void SetLabel(std::string_view label) override;
    [[nodiscard]] bool Toggled() const override;
    void SetToggled(bool on) override;
    [[nodiscard]] core::ValueHandler<bool>& onChange() override { return _handler; }

    void Awake() override;
    void OnDestroy() override;

    KESTREL_FIELDS(_label, _toggle)

private:
    // The handler has the last word: if the user switches the toggle on and the handler returns
    // false, it ends up off.
    Task<> HandleChange(bool value);

    Ref<Label> _label;
    Ref<engine::Toggle> _toggle;
    core::ValueHandler<bool> _handler;
    CancellationSource _source;
    Subscription _changed;
};

class DebugMenuSlider final : public Component, public IDebugMenuSlider {
public:
    [[nodiscard]] Ref<SceneObject> sceneObject() const override { return Object(); }
    void SetLabel(std::string_view label) override;
    [[nodiscard]] float Value() const override;
    void SetValue(float value) override;
    [[nodiscard]] Vec2 Range() const override;
    void SetRange(Vec2 range) override;
    [[nodiscard]] core::ValueHandler<float>& onChange() override { return _handler; }

    void Awake() override;
    void OnDestroy() override;

    KESTREL_FIELDS(_label, _slider)

private:
    // Unlike the other value items, the slider ignores the returned number: dragged to 0.7 with a
    // handler that returns 0.5, it stays at 0.7.
    Task<> HandleChange(float value);

    Ref<Label> _label;
    Ref<engine::Slider> _slider;
    core::ValueHandler<float> _handler;
    CancellationSource _source;
    Subscription _changed;
};

class DebugMenuDropdown final : public Component, public IDebugDropdown {
public:
    [[nodiscard]] Ref<SceneObject> sceneObject() const override { return Object(); }
    void SetItems(std::vector<DebugItem> items) override;
    [[nodiscard]] core::ValueHandler<std::string>& onChange() override { return _handler; }

    [[nodiscard]] const std::vector<DebugItem>& Items() const { return _items; }
    /// -1 while nothing is selected.
    [[nodiscard]] int SelectedIndex() const;

    void Awake() override;
    void OnDestroy() override;

    KESTREL_FIELDS(_dropdown)

private:
    // Translates between the control's index and the handler's IDs. With the IDs a, b and c,
    // choosing index 1 passes "b"; a returned "c" selects index 2, and an ID that no item has
    // leaves nothing selected, which is -1.
    Task<> HandleChange(int index);

    Ref<ui::Dropdown> _dropdown;
    core::ValueHandler<std::string> _handler;
    CancellationSource _source;
    std::vector<DebugItem> _items;
    Subscription _changed;
};

class DebugMenuRadios final : public Component, public IDebugRadios {
public:
    [[nodiscard]] Ref<SceneObject> sceneObject() const override { return Object(); }
    void SetItems(std::vector<DebugItem> items) override;
    [[nodiscard]] core::ValueHandler<std::string>& onChange() override { return _handler; }

    // These references go stale at the next `SetItems`, which destroys the old toggles, so fetch
    // the list again after it.
    [[nodiscard]] const std::vector<Ref<DebugMenuToggle>>& Choices() const { return _toggles; }

    void OnDestroy() override;

    KESTREL_FIELDS(_template)

private:
    // Returns a bool because a toggle takes its final state from its handler. If b is clicked
    // while a is on and the list's handler returns "a", b must get false and a stays on.
    Task<bool> OnItemSelected(int index);

    Ref<DebugMenuToggle> _template; ///< Outside the list's children, which `SetItems` destroys.
    core::ValueHandler<std::string> _handler;
    CancellationSource _source;
    std::vector<DebugItem> _items;
    std::vector<Ref<DebugMenuToggle>> _toggles;
};

// Content is a separate object here, unlike in a group: hiding it must leave the label and the
// arrow visible, or nothing would be left to click to open it again.
class DebugMenuFoldout final : public Component, public IDebugFoldout {
public:
    [[nodiscard]] Ref<SceneObject> sceneObject() const override { return Object(); }
    void SetLabel(std::string_view label) override;
    [[nodiscard]] Ref<SceneObject> Content() const override { return _content; }

    /// Shows or hides the content, and turns the arrow to match.
    void Flip();

    void Awake() override;

    KESTREL_FIELDS(_label, _button, _arrow, _content, _rightRotation, _downRotation)

private:
    Ref<Label> _label;
    Ref<engine::Button> _button;
    Ref<SceneObject> _arrow;
    Ref<SceneObject> _content;
    Vec3 _rightRotation{0, 0, 90}; ///< Euler angles in degrees, while the content is hidden.
    Vec3 _downRotation{0, 0, 0};   ///< While it is shown.
    Subscription _clicked;
};

} // namespace kestrel::debug
