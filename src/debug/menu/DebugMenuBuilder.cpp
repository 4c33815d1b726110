/*
 * Builds debug menus by copying template objects under a root and handing back the interface of
 * the new element. With makes the first builder; its item methods go through AddTemplate and
 * AddCopy, set the label and value, and then run the caller's action. Group and Foldout make a
 * further builder over the content of the new element, so menus nest while sharing one set of
 * templates. Items appear in the order of the calls.
 */
#include "debug/menu/DebugMenuBuilder.h"

namespace kestrel::debug {

std::shared_ptr<IDebugMenuBuilder>
DebugMenuBuilder::With(const Ref<SceneObject>& root,
                       const IDebugMenuBuilder::With<IDebugMenuBuilder>& withBuilder) const {
    // The builders share this component's templates and keep its memory while they live.
    auto templates = std::shared_ptr<const Templates>(weak_from_this().lock(), &_templates);
    // The builder gets the aliased pointer, which points at the templates but counts as an owner
    // of the whole component.
    auto builder = std::make_shared<Builder>(std::move(templates), root);
    if (withBuilder) {
        withBuilder(*builder);
    }
    return builder;
}

// The steps depend on their order: the copy is made inactive so that it can be named first, and
// scale and position are set after the parent because they are relative to it.
Ref<SceneObject> DebugMenuBuilder::Builder::AddCopy(const Ref<SceneObject>& templateObject, std::string name) {
    // The copy wakes before it goes under the root, which may be hidden (a folded foldout): one that woke only when
    // the root is shown would empty the texts that it was given when it was added.
    const Ref<SceneObject> copy = InstantiateInactive(templateObject);
    copy->SetName(std::move(name));
    copy->SetActive(true);
    copy->SetParent(_root, false);
    copy->SetLocalScale(Vec3(1));
    copy->SetLocalPosition(Vec3(0));
    // Keeps the order on screen equal to the order of the calls.
    copy->SetAsLastSibling();
    return copy;
}

// Removes what is under the root but keeps the root, so the same builder can fill it again.
// Without a root it does nothing.
IDebugMenuBuilder& DebugMenuBuilder::Builder::Clear() {
    if (_root) {
        for (const Ref<SceneObject>& child : _root->Children()) {
            DestroyImmediate(child);
        }
    }
    return *this;
}

namespace {

// The last step of adding an item. The action runs after the label and value are set, so it sees
// them and may replace them.
template <class T>
Ref<T> Done(const Ref<T>& element, const std::function<void(T&)>& withAction) {
    if (withAction) {
        withAction(*element);
    }
    return element;
}

} // namespace

std::shared_ptr<IDebugMenuBuilder> DebugMenuBuilder::Builder::Group(const With<IDebugMenuBuilder>& withAction) {
    const Ref<DebugMenuGroup> group = AddTemplate<DebugMenuGroup>(_templates->Group, "Panel");
    // The nested builder works on the group's content object, not on the group itself, so its
    // Clear leaves the group standing.
    auto builder = std::make_shared<Builder>(_templates, group->Content());
    if (withAction) {
        withAction(*builder);
    }
    return builder;
}

Ref<IDebugMenuHeader> DebugMenuBuilder::Builder::Header(std::string_view label,
                                                        const With<IDebugMenuHeader>& withAction) {
    const Ref<IDebugMenuHeader> header = AddTemplate<DebugMenuHeader>(_templates->Header, "Header");
    header->SetLabel(label);
    return Done(header, withAction);
}

Ref<IDebugMenuButton> DebugMenuBuilder::Builder::Button(std::string_view label,
                                                        const With<IDebugMenuButton>& withAction) {
    const Ref<IDebugMenuButton> button = AddTemplate<DebugMenuButton>(_templates->Button, "Button");
    button->SetLabel(label);
    return Done(button, withAction);
}

Ref<IDebugMenuSlider> DebugMenuBuilder::Builder::Slider(std::string_view label,
                                                        const With<IDebugMenuSlider>& withAction) {
    const Ref<IDebugMenuSlider> slider = AddTemplate<DebugMenuSlider>(_templates->Slider, "Slider");
    slider->SetLabel(label);
    return Done(slider, withAction);
}

Ref<IDebugField> DebugMenuBuilder::Builder::Field(std::string_view label, std::string_view value,
                                                  const With<IDebugField>& withAction) {
    const Ref<IDebugField> field = AddTemplate<DebugMenuField>(_templates->Field, "Field");
    field->SetLabel(label);
    field->SetValue(value);
    return Done(field, withAction);
}

Ref<IDebugInputField<>> DebugMenuBuilder::Builder::InputField(std::string_view label, std::string_view value,
                                                              const With<IDebugInputField<>>& withAction) {
    const Ref<IDebugInputField<>> field = AddTemplate<DebugMenuInputField>(_templates->InputField, "InputField");
    field->SetLabel(label);
    // This also becomes the text that the field returns to when its handler fails, because
    // DebugMenuInputField::SetValue stores it.
    field->SetValue(std::string(value));
    return Done(field, withAction);
}

// Comes without a label, value or action, which are left to the caller.
Ref<IDebugInputField<>> DebugMenuBuilder::Builder::TypedInputField() {
    return AddTemplate<DebugMenuInputField>(_templates->InputField, "TypeInputField");
}

Ref<IDebugToggle> DebugMenuBuilder::Builder::Toggle(std::string_view label, const With<IDebugToggle>& withAction) {
    const Ref<IDebugToggle> toggle = AddTemplate<DebugMenuToggle>(_templates->Toggle, "Toggle");
    toggle->SetLabel(label);
    return Done(toggle, withAction);
}

Ref<IDebugDropdown> DebugMenuBuilder::Builder::Dropdown(const With<IDebugDropdown>& withAction) {
    // The interface type is spelled out because the argument is a Ref to the concrete class, from
    // which T would be deduced differently than from the action. The methods that first store the
    // element in a Ref to the interface do not need this.
    return Done<IDebugDropdown>(AddTemplate<DebugMenuDropdown>(_templates->Dropdown, "Dropdown"), withAction);
}

Ref<IDebugRadios> DebugMenuBuilder::Builder::Radios(const With<IDebugRadios>& withAction) {
    return Done<IDebugRadios>(AddTemplate<DebugMenuRadios>(_templates->Radios, "Radios"), withAction);
}

// The action fills the content before this returns, whether or not the content is shown at that
// moment.
std::shared_ptr<IDebugMenuBuilder> DebugMenuBuilder::Builder::Foldout(std::string_view label,
                                                                      const With<IDebugMenuBuilder>& withAction) {
    const Ref<DebugMenuFoldout> foldout = AddTemplate<DebugMenuFoldout>(_templates->Foldout, "Foldout");
    foldout->SetLabel(label);
    auto builder = std::make_shared<Builder>(_templates, foldout->Content());
    if (withAction) {
        withAction(*builder);
    }
    return builder;
}

} // namespace kestrel::debug
