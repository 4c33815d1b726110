/*
 * Turns the item tree that a panel built into text lines, and plays the user's part on its
 * controls. The panel fills the root builder, and the readers walk that tree depth first. An
 * action copies the control's handler and awaits it; for inputs, dropdowns and toggles the answer
 * then decides what the control shows. Exceptions from buttons and inputs are gathered in
 * `Failures`, while those from sliders, dropdowns and toggles leave through the returned task, so
 * a test has to look at both.
 */
#include "play/debug/PanelHarness.h"

namespace kestrel::debug::panels {
namespace {

/// The names that the lines give the kinds of items; an input typed or not is "Input".
std::string_view KindName(const FakeItem& item) {
    if (dynamic_cast<const FakeInputField*>(&item) != nullptr) {
        return "Input";
    }
    return item.Kind;
}

void Write(const FakeBuilder& builder, int depth, std::vector<std::string>& lines) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    for (const FakeBuilder::Entry& entry : builder.Items()) {
        if (const auto* inner = std::get_if<std::shared_ptr<FakeBuilder>>(&entry)) {
            lines.push_back(indent + (*inner)->Kind + ((*inner)->Label.empty() ? "" : " " + (*inner)->Label));
            Write(**inner, depth + 1, lines);
            continue;
        }
        // What is not a nested builder must be an item; any other kind of entry would make
        // `std::get` throw.
        const FakeItem& item = *std::get<std::shared_ptr<FakeItem>>(entry);
        std::string line = indent + std::string(KindName(item));
        if (!item.Label.empty()) {
            line += " " + item.Label;
        }
        // An empty value still writes " = ", so a blank input can be told from an item that has no
        // value at all.
        if (const std::optional<std::string> value = PanelHarness::Value(item)) {
            line += " = " + *value;
        }
        if (const auto* slider = dynamic_cast<const FakeSlider*>(&item)) {
            // `Value` gives nothing for sliders, so their state is added here: position 1.5 within
            // bounds 0.5 and 2.5 gives " = 1.5 of 0.5..2.5".
            line += fmt::format(" = {} of {}..{}", slider->Position, slider->Bounds.x, slider->Bounds.y);
        }
        if (const auto* dropdown = dynamic_cast<const FakeDropdown*>(&item)) {
            for (const DebugItem& choice : dropdown->Items) {
                line += " [" + choice.ID + " " + choice.Label + "]";
            }
        }
        lines.push_back(std::move(line));
    }
}

// Checks a builder before going into it, so an outer foldout wins over an inner one of the same
// label. Other builders are searched but never match themselves. The pointer belongs to the tree
// and lasts no longer than it does.
const FakeBuilder* FindFoldoutIn(const FakeBuilder& builder, std::string_view label) {
    for (const FakeBuilder::Entry& entry : builder.Items()) {
        if (const auto* inner = std::get_if<std::shared_ptr<FakeBuilder>>(&entry)) {
            if ((*inner)->Kind == "Foldout" && (*inner)->Label == label) {
                return inner->get();
            }
            if (const FakeBuilder* found = FindFoldoutIn(**inner, label)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

void PanelHarness::Build(IDebugPanel& panel) {
    panel.BuildPanel(*_root);
    Update(panel);
}

void PanelHarness::Update(IDebugPanel& panel) {
    if (auto* updatable = dynamic_cast<IDebugPanelUpdatable*>(&panel)) {
        updatable->UpdatePanel();
    }
}

std::vector<std::string> PanelHarness::Lines() const {
    std::vector<std::string> lines;
    Write(*_root, 0, lines);
    return lines;
}

std::optional<std::string> PanelHarness::Value(const FakeItem& item) {
    if (const auto* field = dynamic_cast<const FakeField*>(&item)) {
        return field->Shown;
    }
    if (const auto* input = dynamic_cast<const FakeInputField*>(&item)) {
        return input->Text;
    }
    if (const auto* toggle = dynamic_cast<const FakeToggle*>(&item)) {
        return std::string(toggle->On ? "on" : "off");
    }
    if (const auto* dropdown = dynamic_cast<const FakeDropdown*>(&item)) {
        // A negative index means that nothing is chosen, so it is tested before the selected ID is
        // asked for.
        return dropdown->Selected < 0 ? "-" : dropdown->SelectedId();
    }
    return std::nullopt;
}

const FakeBuilder& PanelHarness::FindFoldout(std::string_view label) const {
    if (const FakeBuilder* found = FindFoldoutIn(*_root, label)) {
        return *found;
    }
    throw KeyNotFoundException(fmt::format("No foldout {}", label));
}

Task<> PanelHarness::Click(FakeButton& button) {
    // The handler is copied because it may rebuild the panel and so destroy the button while it
    // runs; the button is not touched after this.
    ClickHandler handler = button.Handler;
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

Task<> PanelHarness::Type(FakeInputField& input, std::string text) {
    // The input is written to after the wait, so it is kept alive even if the handler removes it
    // from the panel.
    const std::shared_ptr<Destructible> alive = input.shared_from_this();
    const core::ValueHandler<std::string> handler = input.Handler;
    input.Text = text;
    std::exception_ptr error;
    try {
        const std::string accepted = co_await handler.Handler(text, CancellationToken());
        input.Text = input.Accepted = accepted;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        Failures.push_back(ExceptionMessage(error));
        // With "500" accepted earlier and "abc" refused by an exception, the text goes back to
        // "500". `Accepted` changes on success alone.
        input.Text = input.Accepted;
    }
}

Task<> PanelHarness::Slide(FakeSlider& slider, float value) {
    // The position stays where it was dragged: the handler's answer is awaited but not shown.
    slider.Position = value;
    const core::ValueHandler<float> handler = slider.Handler;
    co_await handler.Handler(value, CancellationToken());
}

Task<> PanelHarness::Choose(FakeDropdown& dropdown, std::string id) {
    const std::shared_ptr<Destructible> alive = dropdown.shared_from_this();
    const core::ValueHandler<std::string> handler = dropdown.Handler;
    const std::string accepted = co_await handler.Handler(id, CancellationToken());
    // The index is looked up after the handler has run, in the items as they then are, so a
    // handler may refill the list. When it throws, the earlier selection stays.
    dropdown.Selected = DebugMenuItemsExtensions::IndexOfID(dropdown.Items, accepted);
}

Task<> PanelHarness::Switch(FakeToggle& toggle, bool on) {
    const std::shared_ptr<Destructible> alive = toggle.shared_from_this();
    const core::ValueHandler<bool> handler = toggle.Handler;
    toggle.SetToggled(on);
    // The toggle first shows what was asked and then what the handler answers, so a refused switch
    // goes back.
    toggle.SetToggled(co_await handler.Handler(on, CancellationToken()));
}

} // namespace kestrel::debug::panels
