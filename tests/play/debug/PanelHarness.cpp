#include "play/debug/PanelHarness.h"

#include <fmt/format.h>

#include "engine/base/Exception.h"

namespace kestrel::debug::panels {
namespace {

using Kind = FakeItem::Kind;

class FakeHeader final : public FakeItem, public IDebugMenuHeader {
public:
    using FakeItem::FakeItem;
    Ref<SceneObject> sceneObject() const override { return {}; }
    void SetLabel(std::string_view label) override { Text = label; }
};

class FakeButton final : public FakeItem, public IDebugMenuButton {
public:
    using FakeItem::FakeItem;
    Ref<SceneObject> sceneObject() const override { return {}; }
    void SetLabel(std::string_view label) override { Text = label; }
    ClickHandler& onClick() override { return Handler; }
    ClickHandler Handler;
};

class FakeSlider final : public FakeItem, public IDebugMenuSlider {
public:
    using FakeItem::FakeItem;
    Ref<SceneObject> sceneObject() const override { return {}; }
    void SetLabel(std::string_view label) override { Text = label; }
    float Value() const override { return Position; }
    void SetValue(float value) override { Position = value; }
    Vec2 Range() const override { return Limits; }
    void SetRange(Vec2 range) override { Limits = range; }
    core::ValueHandler<float>& onChange() override { return Handler; }
    float Position = 0;
    Vec2 Limits{0, 1};
    core::ValueHandler<float> Handler;
};

class FakeField final : public FakeItem, public IDebugField {
public:
    using FakeItem::FakeItem;
    Ref<SceneObject> sceneObject() const override { return {}; }
    void SetLabel(std::string_view label) override { Text = label; }
    std::string Value() const override { return Shown; }
    void SetValue(std::string_view value) override { Shown = value; }
};

class FakeInput final : public FakeItem, public IDebugInputField<> {
public:
    using FakeItem::FakeItem;
    Ref<SceneObject> sceneObject() const override { return {}; }
    void SetLabel(std::string_view label) override { Text = label; }
    std::string Value() const override { return Shown; }
    void SetValue(const std::string& value) override { Shown = Fallback = value; }
    void SetContent(FieldContentType) override {}
    core::ValueHandler<std::string>& OnEndEdit() override { return Handler; }
    std::string Fallback;
    core::ValueHandler<std::string> Handler;
};

class FakeToggle final : public FakeItem, public IDebugToggle {
public:
    using FakeItem::FakeItem;
    Ref<SceneObject> sceneObject() const override { return {}; }
    void SetLabel(std::string_view label) override { Text = label; }
    bool Toggled() const override { return Shown == "on"; }
    void SetToggled(bool on) override { Shown = on ? "on" : "off"; }
    core::ValueHandler<bool>& onChange() override { return Handler; }
    core::ValueHandler<bool> Handler;
};

class FakeDropdown final : public FakeItem, public IDebugDropdown {
public:
    using FakeItem::FakeItem;
    Ref<SceneObject> sceneObject() const override { return {}; }
    void SetItems(std::vector<DebugItem> items) override {
        Items = std::move(items);
        Select(DebugMenuItemsExtensions::IndexOfSelected(Items));
    }
    core::ValueHandler<std::string>& onChange() override { return Handler; }
    void Select(int index) { Shown = index < 0 ? "-" : Items[static_cast<std::size_t>(index)].ID; }
    std::vector<DebugItem> Items;
    core::ValueHandler<std::string> Handler;
};

class FakeRadios final : public FakeItem, public IDebugRadios {
public:
    using FakeItem::FakeItem;
    Ref<SceneObject> sceneObject() const override { return {}; }
    void SetItems(std::vector<DebugItem> items) override { Items = std::move(items); }
    core::ValueHandler<std::string>& onChange() override { return Handler; }
    std::vector<DebugItem> Items;
    core::ValueHandler<std::string> Handler;
};

template <class T>
Ref<T> RefTo(T& element, FakeItem& item) {
    return Ref<T>(&element, &item);
}

void Write(const FakeItem& item, int depth, std::vector<std::string>& lines) {
    static constexpr std::string_view Names[] = {"Group", "Header", "Button",   "Slider", "Field",
                                                 "Input", "Toggle", "Dropdown", "Radios", "Foldout"};
    std::string line = std::string(static_cast<std::size_t>(depth) * 2, ' ');
    line += Names[static_cast<int>(item.ItemKind)];
    if (!item.Text.empty()) {
        line += " " + item.Text;
    }
    if (item.ItemKind == Kind::Field || item.ItemKind == Kind::InputField || item.ItemKind == Kind::Toggle ||
        item.ItemKind == Kind::Dropdown) {
        line += " = " + item.Shown;
    }
    if (const auto* slider = dynamic_cast<const FakeSlider*>(&item)) {
        line += fmt::format(" = {} of {}..{}", slider->Position, slider->Limits.x, slider->Limits.y);
    }
    if (const auto* dropdown = dynamic_cast<const FakeDropdown*>(&item)) {
        for (const DebugItem& choice : dropdown->Items) {
            line += " [" + choice.ID + " " + choice.Label + "]";
        }
    }
    lines.push_back(std::move(line));
    for (const auto& child : item.Children) {
        Write(*child, depth + 1, lines);
    }
}

void Collect(FakeItem& item, Kind kind, std::string_view label, std::vector<FakeItem*>& found) {
    for (const auto& child : item.Children) {
        if (child->ItemKind == kind && child->Text == label) {
            found.push_back(child.get());
        }
        Collect(*child, kind, label, found);
    }
}

} // namespace

template <class T>
T& FakeBuilder::Add(std::shared_ptr<T> item) {
    _root->Children.push_back(item);
    return *item;
}

IDebugMenuBuilder& FakeBuilder::Clear() {
    _root->Children.clear();
    return *this;
}

std::shared_ptr<IDebugMenuBuilder> FakeBuilder::Group(const With<IDebugMenuBuilder>& withAction) {
    FakeItem& group = Add(std::make_shared<FakeItem>(Kind::Group, ""));
    auto builder = std::make_shared<FakeBuilder>(std::static_pointer_cast<FakeItem>(group.shared_from_this()));
    if (withAction) {
        withAction(*builder);
    }
    return builder;
}

std::shared_ptr<IDebugMenuBuilder> FakeBuilder::Foldout(std::string_view label,
                                                        const With<IDebugMenuBuilder>& withAction) {
    FakeItem& foldout = Add(std::make_shared<FakeItem>(Kind::Foldout, std::string(label)));
    auto builder = std::make_shared<FakeBuilder>(std::static_pointer_cast<FakeItem>(foldout.shared_from_this()));
    if (withAction) {
        withAction(*builder);
    }
    return builder;
}

#define KESTREL_FAKE_ITEM(Type, Interface, kind, label, ...)                                                           \
    auto& item = Add(std::make_shared<Type>(kind, std::string(label)));                                                \
    __VA_ARGS__;                                                                                                       \
    if (withAction) {                                                                                                  \
        withAction(item);                                                                                              \
    }                                                                                                                  \
    return RefTo<Interface>(item, item)

Ref<IDebugMenuHeader> FakeBuilder::Header(std::string_view label, const With<IDebugMenuHeader>& withAction) {
    KESTREL_FAKE_ITEM(FakeHeader, IDebugMenuHeader, Kind::Header, label);
}
Ref<IDebugMenuButton> FakeBuilder::Button(std::string_view label, const With<IDebugMenuButton>& withAction) {
    KESTREL_FAKE_ITEM(FakeButton, IDebugMenuButton, Kind::Button, label);
}
Ref<IDebugMenuSlider> FakeBuilder::Slider(std::string_view label, const With<IDebugMenuSlider>& withAction) {
    KESTREL_FAKE_ITEM(FakeSlider, IDebugMenuSlider, Kind::Slider, label);
}
Ref<IDebugField> FakeBuilder::Field(std::string_view label, std::string_view value,
                                    const With<IDebugField>& withAction) {
    KESTREL_FAKE_ITEM(FakeField, IDebugField, Kind::Field, label, item.Shown = value);
}
Ref<IDebugInputField<>> FakeBuilder::InputField(std::string_view label, std::string_view value,
                                                const With<IDebugInputField<>>& withAction) {
    KESTREL_FAKE_ITEM(FakeInput, IDebugInputField<>, Kind::InputField, label, item.SetValue(std::string(value)));
}
Ref<IDebugToggle> FakeBuilder::Toggle(std::string_view label, const With<IDebugToggle>& withAction) {
    KESTREL_FAKE_ITEM(FakeToggle, IDebugToggle, Kind::Toggle, label, item.SetToggled(false));
}
Ref<IDebugDropdown> FakeBuilder::Dropdown(const With<IDebugDropdown>& withAction) {
    KESTREL_FAKE_ITEM(FakeDropdown, IDebugDropdown, Kind::Dropdown, "", item.Select(-1));
}
Ref<IDebugRadios> FakeBuilder::Radios(const With<IDebugRadios>& withAction) {
    KESTREL_FAKE_ITEM(FakeRadios, IDebugRadios, Kind::Radios, "");
}

Ref<IDebugInputField<>> FakeBuilder::TypedInputField() {
    auto& item = Add(std::make_shared<FakeInput>(Kind::InputField, ""));
    return RefTo<IDebugInputField<>>(item, item);
}

#undef KESTREL_FAKE_ITEM

void PanelHarness::Build(IDebugPanel& panel) {
    FakeBuilder builder(_root);
    panel.BuildPanel(builder);
    Update(panel);
}

void PanelHarness::Update(IDebugPanel& panel) {
    if (auto* updatable = dynamic_cast<IDebugPanelUpdatable*>(&panel)) {
        updatable->UpdatePanel();
    }
}

std::vector<std::string> PanelHarness::Lines() const {
    std::vector<std::string> lines;
    for (const auto& child : _root->Children) {
        Write(*child, 0, lines);
    }
    return lines;
}

FakeItem& PanelHarness::Find(FakeItem::Kind kind, std::string_view label, int index) const {
    std::vector<FakeItem*> found;
    Collect(*_root, kind, label, found);
    if (index >= std::ssize(found)) {
        throw KeyNotFoundException(fmt::format("No item {} number {}", label, index));
    }
    return *found[static_cast<std::size_t>(index)];
}

FakeItem& PanelHarness::FindDropdown(int index) const {
    return Find(Kind::Dropdown, "", index);
}

Task<> PanelHarness::Click(FakeItem& button) {
    ClickHandler handler = dynamic_cast<FakeButton&>(button).Handler;
    std::exception_ptr error;
    try {
        co_await handler.Handler(CancellationToken());
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        Failures.push_back(ExceptionMessage(error));
    }
}

Task<> PanelHarness::Type(FakeItem& item, std::string text) {
    auto& input = dynamic_cast<FakeInput&>(item);
    const std::shared_ptr<Destructible> alive = input.shared_from_this();
    const core::ValueHandler<std::string> handler = input.Handler;
    input.Shown = text;
    std::exception_ptr error;
    try {
        const std::string accepted = co_await handler.Handler(text, CancellationToken());
        input.Shown = input.Fallback = accepted;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        Failures.push_back(ExceptionMessage(error));
        input.Shown = input.Fallback;
    }
}

Task<> PanelHarness::Slide(FakeItem& item, float value) {
    auto& slider = dynamic_cast<FakeSlider&>(item);
    slider.Position = value;
    const core::ValueHandler<float> handler = slider.Handler;
    co_await handler.Handler(value, CancellationToken());
}

Task<> PanelHarness::Choose(FakeItem& item, std::string id) {
    auto& dropdown = dynamic_cast<FakeDropdown&>(item);
    const std::shared_ptr<Destructible> alive = dropdown.shared_from_this();
    const core::ValueHandler<std::string> handler = dropdown.Handler;
    const std::string accepted = co_await handler.Handler(id, CancellationToken());
    dropdown.Select(DebugMenuItemsExtensions::IndexOfID(dropdown.Items, accepted));
}

Task<> PanelHarness::Switch(FakeItem& item, bool on) {
    auto& toggle = dynamic_cast<FakeToggle&>(item);
    const std::shared_ptr<Destructible> alive = toggle.shared_from_this();
    const core::ValueHandler<bool> handler = toggle.Handler;
    toggle.SetToggled(on);
    toggle.SetToggled(co_await handler.Handler(on, CancellationToken()));
}

} // namespace kestrel::debug::panels
