#pragma once

#include "debug/menu/IDebugMenuBuilder.h"

namespace kestrel::debug {

/// The items that a panel builds, recorded without a screen, and acted on as a user would: each action calls the
/// item's handler and applies what it returns as the kit does, once the handler's task has ended.
class FakeItem : public Destructible {
public:
    std::string Kind;
    std::string Label;
};

template <class Interface>
class FakeElement : public FakeItem, public Interface {
public:
    [[nodiscard]] Ref<SceneObject> sceneObject() const override { return {}; }
};

template <class Interface>
class FakeLabelled : public FakeElement<Interface> {
public:
    void SetLabel(std::string_view label) override { this->Label = label; }
};

class FakeHeader final : public FakeLabelled<IDebugMenuHeader> {};

class FakeButton final : public FakeLabelled<IDebugMenuButton> {
public:
    [[nodiscard]] ClickHandler& onClick() override { return Handler; }
    Task<> Click() { return Handler.Handler(Source.Token()); }

    ClickHandler Handler;
    CancellationSource Source;
};

class FakeSlider final : public FakeLabelled<IDebugMenuSlider> {
public:
    [[nodiscard]] float Value() const override { return Position; }
    void SetValue(float value) override { Position = value; }
    [[nodiscard]] Vec2 Range() const override { return Bounds; }
    void SetRange(Vec2 range) override { Bounds = range; }
    [[nodiscard]] core::ValueHandler<float>& onChange() override { return Handler; }
    /// The slider keeps the user's position, whatever the handler returns.
    void Move(float value) {
        Position = value;
        std::ignore = Handler.Handler(value, {});
    }

    float Position = 0;
    Vec2 Bounds{0, 1};
    core::ValueHandler<float> Handler;
};

class FakeField final : public FakeLabelled<IDebugField> {
public:
    [[nodiscard]] std::string Value() const override { return Shown; }
    void SetValue(std::string_view value) override { Shown = value; }

    std::string Shown;
};

class FakeInputField final : public FakeLabelled<IDebugInputField<>> {
public:
    [[nodiscard]] std::string Value() const override { return Text; }
    void SetValue(const std::string& value) override { Text = Accepted = value; }
    void SetContent(FieldContentType content) override { Content = content; }
    [[nodiscard]] core::ValueHandler<std::string>& OnEndEdit() override { return Handler; }
    /// Shows what the handler returns, or the former text when it fails.
    void Edit(std::string text) {
        const std::string former = Text;
        Task<std::string> result = Handler.Handler(std::move(text), {});
        Text = result.Error() ? former : result.Result();
        if (!result.Error()) {
            Accepted = Text;
        }
    }

    std::string Text;
    std::string Accepted; ///< The text last set by the program or returned by the handler.
    FieldContentType Content = FieldContentType::Any;
    core::ValueHandler<std::string> Handler;
};

class FakeToggle final : public FakeLabelled<IDebugToggle> {
public:
    [[nodiscard]] bool Toggled() const override { return On; }
    void SetToggled(bool on) override { On = on; }
    [[nodiscard]] core::ValueHandler<bool>& onChange() override { return Handler; }
    /// Ends in the state that the handler returns.
    Task<bool> Switch(bool on) {
        On = on;
        Task<bool> result = Handler.Handler(on, {});
        if (result.IsDone() && !result.Error()) {
            On = result.Result();
        }
        return result;
    }

    bool On = false;
    core::ValueHandler<bool> Handler;
};

/// A dropdown or a radio list: both select the item whose ID the handler returns.
template <class Interface>
class FakeChoices final : public FakeElement<Interface> {
public:
    void SetItems(std::vector<DebugItem> items) override {
        Items = std::move(items);
        Selected = DebugMenuItemsExtensions::IndexOfSelected(Items);
    }
    [[nodiscard]] core::ValueHandler<std::string>& onChange() override { return Handler; }
    void Choose(const std::string& id) {
        Task<std::string> result = Handler.Handler(id, {});
        if (result.IsDone() && !result.Error()) {
            Selected = DebugMenuItemsExtensions::IndexOfID(Items, result.Result());
        }
    }
    [[nodiscard]] std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const DebugItem& item : Items) {
            labels.push_back(item.Label);
        }
        return labels;
    }
    /// Empty when nothing is selected.
    [[nodiscard]] std::string SelectedId() const {
        return Selected < 0 ? std::string() : Items[static_cast<std::size_t>(Selected)].ID;
    }

    std::vector<DebugItem> Items;
    int Selected = -1;
    core::ValueHandler<std::string> Handler;
};
using FakeDropdown = FakeChoices<IDebugDropdown>;
using FakeRadios = FakeChoices<IDebugRadios>;

/// A root, group or foldout, with the items added under it in order.
class FakeBuilder final : public IDebugMenuBuilder {
public:
    explicit FakeBuilder(std::string kind = "Root", std::string label = {}) : Kind(std::move(kind)), Label(label) {}

    IDebugMenuBuilder& Clear() override;
    /// Lets go of every item, cleared ones too, and of everything under the inner builders. A handler that holds the
    /// builder it was made in keeps that builder, and with it its own item, alive until then: the kit's items go with
    /// their scene objects, these only when they are released.
    void Release();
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

    /// "Kind:Label" of every item in building order, depth first, groups and foldouts included.
    [[nodiscard]] std::vector<std::string> Outline() const;
    /// The first item of this type and label, depth first; throws when there is none.
    template <class T>
    T& Get(std::string_view label) const {
        if (T* found = Find<T>(label)) {
            return *found;
        }
        throw std::runtime_error("no item " + std::string(label));
    }
    template <class T>
    T* Find(std::string_view label) const;
    /// Every item of this type, depth first.
    template <class T>
    [[nodiscard]] std::vector<T*> All() const {
        std::vector<T*> all;
        for (const auto& item : _items) {
            if (const auto* element = std::get_if<std::shared_ptr<FakeItem>>(&item)) {
                if (auto* typed = dynamic_cast<T*>(element->get())) {
                    all.push_back(typed);
                }
            } else {
                for (T* inner : std::get<std::shared_ptr<FakeBuilder>>(item)->All<T>()) {
                    all.push_back(inner);
                }
            }
        }
        return all;
    }
    /// The first choices of that kind, whatever their label.
    template <class T>
    T& First() const {
        return Get<T>("");
    }

    using Entry = std::variant<std::shared_ptr<FakeItem>, std::shared_ptr<FakeBuilder>>;
    /// The items and inner builders directly under this one, in building order.
    [[nodiscard]] const std::vector<Entry>& Items() const { return _items; }

    std::string Kind;
    std::string Label;

private:
    template <class T>
    Ref<T> Add(std::string kind, std::string_view label);
    Ref<IDebugInputField<>> TypedInputField() override { return Add<FakeInputField>("TypeInputField", ""); }

    std::vector<Entry> _items;
    std::vector<Entry> _cleared;
};

template <class T>
T* FakeBuilder::Find(std::string_view label) const {
    for (const auto& item : _items) {
        if (const auto* element = std::get_if<std::shared_ptr<FakeItem>>(&item)) {
            if (auto* typed = dynamic_cast<T*>(element->get()); typed && (*element)->Label == label) {
                return typed;
            }
        } else if (T* found = std::get<std::shared_ptr<FakeBuilder>>(item)->Find<T>(label)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace kestrel::debug
