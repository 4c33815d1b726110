#pragma once
// A panel built over the game's services into the in-memory debug menu, so that a test can read what it shows and act
// on its items as a developer would, waiting for the game while a handler runs.

#include <fmt/format.h>

#include "debug/support/FakeDebugMenu.h"
#include "engine/base/Exception.h"

namespace kestrel::debug::panels {

/// The items of a built panel, and what a developer does with them.
class PanelHarness {
public:
    PanelHarness() = default;
    PanelHarness(const PanelHarness&) = delete;
    /// Starts afresh with the other's items, letting go of its own.
    PanelHarness& operator=(PanelHarness&& other) noexcept {
        if (this != &other) {
            _root->Release();
            _root = std::exchange(other._root, std::make_shared<FakeBuilder>());
            Failures = std::move(other.Failures);
        }
        return *this;
    }
    /// Lets go of the items, which the panels' handlers may hold in a circle through their builders.
    ~PanelHarness() { _root->Release(); }

    /// Builds the panel, and runs one update when it has them.
    void Build(IDebugPanel& panel);
    void Update(IDebugPanel& panel);

    /// Every item in order, one line each: "Header PROFILE", "Field User ID = empty", "Input COINS = 0", ...; the
    /// items of groups and foldouts follow theirs, indented by two spaces.
    [[nodiscard]] std::vector<std::string> Lines() const;
    /// What an item shows after its label: a field's value, an input's text, a toggle's "on" or "off", a dropdown's
    /// selected ID or "-"; none for the other items.
    [[nodiscard]] static std::optional<std::string> Value(const FakeItem& item);
    /// The `index`th item of that type and label, depth first; throws when there is none.
    template <class T>
    [[nodiscard]] T& Find(std::string_view label, int index = 0) const {
        int seen = 0;
        for (T* item : _root->All<T>()) {
            if (item->Label == label && seen++ == index) {
                return *item;
            }
        }
        throw KeyNotFoundException(fmt::format("No item {} number {}", label, index));
    }
    /// The `index`th dropdown, which has no label.
    [[nodiscard]] FakeDropdown& FindDropdown(int index = 0) const { return Find<FakeDropdown>("", index); }
    /// The first foldout of that label, depth first; throws when there is none.
    [[nodiscard]] const FakeBuilder& FindFoldout(std::string_view label) const;

    /// What the kit does when the control is used: the handler's task, after which the control shows what the kit
    /// shows. A failed handler is counted in `Failures`, and an input field then shows its last accepted text again.
    Task<> Click(FakeButton& button);
    Task<> Type(FakeInputField& input, std::string text);
    Task<> Slide(FakeSlider& slider, float value);
    Task<> Choose(FakeDropdown& dropdown, std::string id);
    Task<> Switch(FakeToggle& toggle, bool on);

    std::vector<std::string> Failures;

private:
    std::shared_ptr<FakeBuilder> _root = std::make_shared<FakeBuilder>();
};

} // namespace kestrel::debug::panels
