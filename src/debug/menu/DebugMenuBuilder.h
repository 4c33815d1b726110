/*
 * Declares the component that owns the menu's item templates and the builder that copies them.
 * With creates a builder for a root object, and each item method of that builder adds one copy
 * there through AddTemplate. Builders made for groups and foldouts receive the same template
 * pointer with another root. The templates are only read, so several builders can work from them
 * side by side.
 */
#pragma once

#include "debug/menu/DebugMenuElements.h"
#include "engine/base/TypeName.h"

namespace kestrel::debug {

/// The menu screen's source of builders: one template for each kind of item.
class DebugMenuBuilder final : public Component {
public:
    // The entries may be absent: With does not check them, and the gap shows only when an item of
    // that kind is added and AddTemplate throws.
    struct Templates {
        Ref<DebugMenuGroup> Group;
        Ref<DebugMenuHeader> Header;
        Ref<DebugMenuButton> Button;
        Ref<DebugMenuSlider> Slider;
        Ref<DebugMenuField> Field;
        Ref<DebugMenuInputField> InputField;
        Ref<DebugMenuToggle> Toggle;
        Ref<DebugMenuRadios> Radios;
        Ref<DebugMenuDropdown> Dropdown;
        Ref<DebugMenuFoldout> Foldout;
        // The list has to name each entry that is to be known as a field; a new kind of item needs
        // its template added both above and here.
        KESTREL_FIELDS(Group, Header, Button, Slider, Field, InputField, Toggle, Radios, Dropdown, Foldout)
    };

    /// Adds items under one object from the shared templates.
    class Builder final : public IDebugMenuBuilder {
    public:
        Builder(std::shared_ptr<const Templates> templates, Ref<SceneObject> root)
            : _templates(std::move(templates)), _root(std::move(root)) {}

        // Returns this builder, so that adding items can follow in the same expression.
        IDebugMenuBuilder& Clear() override;
        std::shared_ptr<IDebugMenuBuilder> Group(const With<IDebugMenuBuilder>& withAction = {}) override;
        Ref<IDebugMenuHeader> Header(std::string_view label, const With<IDebugMenuHeader>& withAction = {}) override;
        Ref<IDebugMenuButton> Button(std::string_view label, const With<IDebugMenuButton>& withAction = {}) override;
        Ref<IDebugMenuSlider> Slider(std::string_view label, const With<IDebugMenuSlider>& withAction = {}) override;
        Ref<IDebugField> Field(std::string_view label, std::string_view value,
                               const With<IDebugField>& withAction = {}) override;
        Ref<IDebugInputField<>> InputField(std::string_view label, std::string_view value,
                                           const With<IDebugInputField<>>& withAction = {}) override;
        Ref<IDebugToggle> Toggle(std::string_view label, const With<IDebugToggle>& withAction = {}) override;
        Ref<IDebugDropdown> Dropdown(const With<IDebugDropdown>& withAction = {}) override;
        Ref<IDebugRadios> Radios(const With<IDebugRadios>& withAction = {}) override;
        std::shared_ptr<IDebugMenuBuilder> Foldout(std::string_view label,
                                                   const With<IDebugMenuBuilder>& withAction = {}) override;

        /// A copy of the template's object, active, last under the root, at the root's origin and scale 1.
        /// Throws std::invalid_argument for an absent template, or one without a T (the copy is destroyed first).
        template <class T>
        Ref<T> AddTemplate(const Ref<Component>& templateElement, std::string name);

        [[nodiscard]] const Ref<SceneObject>& Root() const { return _root; }

    protected:
        Ref<IDebugInputField<>> TypedInputField() override;

    private:
        // Does the part of AddTemplate that does not depend on the element type: copying, waking
        // and placing the object.
        Ref<SceneObject> AddCopy(const Ref<SceneObject>& templateObject, std::string name);

        // Shares ownership of the component that contains the templates, so they stay in memory
        // for as long as a builder made from them does.
        std::shared_ptr<const Templates> _templates;
        // The parent of the items added here. For nested builders it is the content object of a
        // group or foldout.
        Ref<SceneObject> _root;
    };

    /// A builder bound to root, passed to withBuilder when given.
    std::shared_ptr<IDebugMenuBuilder> With(const Ref<SceneObject>& root,
                                            const IDebugMenuBuilder::With<IDebugMenuBuilder>& withBuilder = {}) const;

    KESTREL_FIELDS(_templates)

private:
    // The builders point into this member instead of copying it, so a template replaced here is
    // used for items they add later.
    Templates _templates;
};

// Copies the whole object that the template component sits on, then looks for T on the copy, so
// the returned element belongs to the new item and never to the template.
template <class T>
Ref<T> DebugMenuBuilder::Builder::AddTemplate(const Ref<Component>& templateElement, std::string name) {
    // Has to come before the copy, which reads the object through this reference.
    if (!templateElement) {
        throw std::invalid_argument("template cannot be null");
    }
    const Ref<SceneObject> copy = AddCopy(templateElement->Object(), std::move(name));
    const Ref<T> element = copy->GetComponent<T>();
    if (!element) {
        // The copy already sits under the root at this point, so without this a failed call would
        // leave a stray item in the menu.
        DestroyImmediate(copy);
        throw std::invalid_argument("template did not contain " + TypeName<T>());
    }
    return element;
}

} // namespace kestrel::debug
