#pragma once
// A debug-menu builder that keeps its items in memory, so that a test can build a panel over the game's services, read
// what it shows and act on its items as a developer would.

#include "debug/menu/IDebugMenuBuilder.h"

namespace kestrel::debug::panels {

class FakeItem : public Destructible {
public:
    enum class Kind { Group, Header, Button, Slider, Field, InputField, Toggle, Dropdown, Radios, Foldout };

    FakeItem(Kind kind, std::string label) : ItemKind(kind), Text(std::move(label)) {}

    Kind ItemKind;
    std::string Text;  ///< The label.
    std::string Shown; ///< A field's value, an input's text, a toggle's "on" or "off".
    std::vector<std::shared_ptr<FakeItem>> Children;
};

class FakeBuilder final : public IDebugMenuBuilder {
public:
    explicit FakeBuilder(std::shared_ptr<FakeItem> root) : _root(std::move(root)) {}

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

protected:
    Ref<IDebugInputField<>> TypedInputField() override;

private:
    template <class T>
    T& Add(std::shared_ptr<T> item);

    std::shared_ptr<FakeItem> _root;
};

/// The items of a built panel, and what a developer does with them.
class PanelHarness {
public:
    /// Builds the panel, and runs one update when it has them.
    void Build(IDebugPanel& panel);
    void Update(IDebugPanel& panel);

    /// Every item in order, one line each: "Header PROFILE", "Field User ID = empty", "Input COINS = 0", ...; the
    /// items of groups and foldouts follow theirs, indented by two spaces.
    [[nodiscard]] std::vector<std::string> Lines() const;
    /// The `index`th item of that kind and label, depth first; throws when there is none.
    [[nodiscard]] FakeItem& Find(FakeItem::Kind kind, std::string_view label, int index = 0) const;
    /// The `index`th dropdown, which has no label.
    [[nodiscard]] FakeItem& FindDropdown(int index = 0) const;

    /// What the kit does when the control is used: the handler's task, after which the control shows what the kit
    /// shows. A failed handler is counted in `Failures`, and an input field then shows its last accepted text again.
    Task<> Click(FakeItem& button);
    Task<> Type(FakeItem& input, std::string text);
    Task<> Slide(FakeItem& slider, float value);
    Task<> Choose(FakeItem& dropdown, std::string id);
    Task<> Switch(FakeItem& toggle, bool on);

    [[nodiscard]] const std::shared_ptr<FakeItem>& Root() const { return _root; }
    std::vector<std::string> Failures;

private:
    std::shared_ptr<FakeItem> _root = std::make_shared<FakeItem>(FakeItem::Kind::Group, "");
};

} // namespace kestrel::debug::panels
