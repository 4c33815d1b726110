#pragma once

#include <memory>
#include <optional>

#include "core/util/ValueHandler.h"
#include "debug/menu/DebugItems.h"
#include "engine/base/Math.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::debug {

/// Every item of the debug menu sits on a scene object of its own, which dies with the items above it.
class IDebugMenuElement {
public:
    [[nodiscard]] virtual Ref<SceneObject> sceneObject() const = 0;

protected:
    ~IDebugMenuElement() = default;
};

class IDebugMenuGroup : public IDebugMenuElement {
public:
    /// The group's own object, under which its items go.
    [[nodiscard]] virtual Ref<SceneObject> Content() const = 0;

protected:
    ~IDebugMenuGroup() = default;
};

class IDebugMenuHeader : public IDebugMenuElement {
public:
    virtual void SetLabel(std::string_view label) = 0;

protected:
    ~IDebugMenuHeader() = default;
};

class IDebugMenuButton : public IDebugMenuElement {
public:
    virtual void SetLabel(std::string_view label) = 0;
    [[nodiscard]] virtual ClickHandler& onClick() = 0;

protected:
    ~IDebugMenuButton() = default;
};

class IDebugMenuSlider : public IDebugMenuElement {
public:
    virtual void SetLabel(std::string_view label) = 0;
    [[nodiscard]] virtual float Value() const = 0;
    /// Moves the slider without calling its handler.
    virtual void SetValue(float value) = 0;
    /// (minimum, maximum).
    [[nodiscard]] virtual Vec2 Range() const = 0;
    /// The minimum is set first, then the maximum.
    virtual void SetRange(Vec2 range) = 0;
    /// What it returns is not applied: the slider keeps the user's position.
    [[nodiscard]] virtual core::ValueHandler<float>& onChange() = 0;

protected:
    ~IDebugMenuSlider() = default;
};

/// A label and a value that only the program changes.
class IDebugField : public IDebugMenuElement {
public:
    virtual void SetLabel(std::string_view label) = 0;
    [[nodiscard]] virtual std::string Value() const = 0;
    virtual void SetValue(std::string_view value) = 0;

protected:
    ~IDebugField() = default;
};

/// A text that the user edits: `IDebugInputField<>` holds text, `IDebugInputField<int>` and the like hold values of
/// their type. When an edit ends the handler gets the value, and what it returns is shown and kept as the last accepted
/// value; when the handler fails, the last accepted value comes back. Typed numbers are read and written the same way
/// on every machine ("1.5", never "1,5"); text that is not wholly a number of that type is refused: the handler is not
/// called, and the last accepted value comes back.
template <class T = std::string>
class IDebugInputField : public IDebugMenuElement {
public:
    virtual void SetLabel(std::string_view label) = 0;
    /// The value shown; for a typed field, throws when the text shown is not a T.
    [[nodiscard]] virtual T Value() const = 0;
    /// Becomes the last accepted value, and is shown.
    virtual void SetValue(const T& value) = 0;
    virtual void SetContent(FieldContentType content) = 0;
    [[nodiscard]] virtual core::ValueHandler<T>& OnEndEdit() = 0;

protected:
    ~IDebugInputField() = default;
};

class IDebugToggle : public IDebugMenuElement {
public:
    virtual void SetLabel(std::string_view label) = 0;
    [[nodiscard]] virtual bool Toggled() const = 0;
    /// Without calling the handler.
    virtual void SetToggled(bool on) = 0;
    /// The toggle ends in the state that the handler returns.
    [[nodiscard]] virtual core::ValueHandler<bool>& onChange() = 0;

protected:
    ~IDebugToggle() = default;
};

class IDebugDropdown : public IDebugMenuElement {
public:
    /// Selects the first item marked `Selected`, or nothing, without calling the handler.
    virtual void SetItems(std::vector<DebugItem> items) = 0;
    /// Gets the chosen item's ID; the dropdown then selects the item whose ID it returns (none when no item has it).
    [[nodiscard]] virtual core::ValueHandler<std::string>& onChange() = 0;

protected:
    ~IDebugDropdown() = default;
};

/// A list of choices of which the one that the handler returns is on. A choice that is on stays on when clicked.
class IDebugRadios : public IDebugMenuElement {
public:
    virtual void SetItems(std::vector<DebugItem> items) = 0;
    [[nodiscard]] virtual core::ValueHandler<std::string>& onChange() = 0;

protected:
    ~IDebugRadios() = default;
};

class IDebugFoldout : public IDebugMenuElement {
public:
    virtual void SetLabel(std::string_view label) = 0;
    /// The object that holds the folded items.
    [[nodiscard]] virtual Ref<SceneObject> Content() const = 0;

protected:
    ~IDebugFoldout() = default;
};

/// Adds items under one scene object, top to bottom in call order. Each adding call passes what it made to the
/// optional callback and returns it. A builder owns nothing: the items belong to the objects under its root.
///
/// A panel that redraws part of itself keeps the builder that `Group` or `Foldout` gave it, calls `Clear` on it and
/// adds the items again; the pending handlers of the destroyed items are cancelled with them.
class IDebugMenuBuilder {
public:
    template <class T>
    using With = std::function<void(T&)>;

    virtual ~IDebugMenuBuilder() = default;

    /// Destroys every item under the root.
    virtual IDebugMenuBuilder& Clear() = 0;
    /// A box of items; the builder bound to it.
    virtual std::shared_ptr<IDebugMenuBuilder> Group(const With<IDebugMenuBuilder>& withAction = {}) = 0;
    virtual Ref<IDebugMenuHeader> Header(std::string_view label, const With<IDebugMenuHeader>& withAction = {}) = 0;
    virtual Ref<IDebugMenuButton> Button(std::string_view label, const With<IDebugMenuButton>& withAction = {}) = 0;
    virtual Ref<IDebugMenuSlider> Slider(std::string_view label, const With<IDebugMenuSlider>& withAction = {}) = 0;
    virtual Ref<IDebugField> Field(std::string_view label, std::string_view value,
                                   const With<IDebugField>& withAction = {}) = 0;
    virtual Ref<IDebugInputField<>> InputField(std::string_view label, std::string_view value,
                                               const With<IDebugInputField<>>& withAction = {}) = 0;
    /// Off at first.
    virtual Ref<IDebugToggle> Toggle(std::string_view label, const With<IDebugToggle>& withAction = {}) = 0;
    /// Its choices are set through `SetItems`.
    virtual Ref<IDebugDropdown> Dropdown(const With<IDebugDropdown>& withAction = {}) = 0;
    virtual Ref<IDebugRadios> Radios(const With<IDebugRadios>& withAction = {}) = 0;
    /// A label that shows and hides the items below it; the builder bound to them.
    virtual std::shared_ptr<IDebugMenuBuilder> Foldout(std::string_view label,
                                                       const With<IDebugMenuBuilder>& withAction = {}) = 0;

    /// An input field of ints, floats, doubles or texts. The wrapper lives as long as the field does.
    template <class T>
    std::shared_ptr<IDebugInputField<T>> InputFieldTyped(std::string_view label, const T& value,
                                                         const With<IDebugInputField<T>>& withAction = {});

protected:
    /// The bare text field under the name "TypeInputField".
    virtual Ref<IDebugInputField<>> TypedInputField() = 0;
};

/// What a debug menu's tab makes. A panel holds no game state of its own: its switches live in the debug settings, and
/// its other actions call a service. Panels are held by shared pointers; one whose handlers wait derives from
/// std::enable_shared_from_this, so that its member coroutines keep it alive after its tab is closed.
class IDebugPanel {
public:
    virtual ~IDebugPanel() = default;
    /// Adds the panel's items through `root`.
    virtual void BuildPanel(IDebugMenuBuilder& root) = 0;
};

/// A panel that refreshes what it shows once a frame while its tab is open.
class IDebugPanelUpdatable {
public:
    virtual void UpdatePanel() = 0;

protected:
    ~IDebugPanelUpdatable() = default;
};

/// A panel that lets go of something when its items are cleared.
class IDebugPanelDestroyable {
public:
    virtual void DestroyPanel() = 0;

protected:
    ~IDebugPanelDestroyable() = default;
};

} // namespace kestrel::debug

#include "debug/menu/DebugMenuInputFieldTyped.h"
