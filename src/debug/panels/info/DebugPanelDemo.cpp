/*
 * Fills the menu with sample fields, sliders, toggles, radios and a dropdown, with handlers that
 * log the new value. Two controls are kept as members: UpdatePanel reads the toggle and, while it
 * is on, writes the frame clock into the time field.
 */
#include "debug/panels/info/DebugPanelDemo.h"

#include <fmt/format.h>

#include "engine/base/FrameLoop.h"
#include "engine/base/Runtime.h"

namespace kestrel::debug {
namespace {

// Built on the first call and shared by the radios and the dropdown, which therefore offer the
// same items.
const std::vector<DebugItem>& Animals() {
    static const std::vector<DebugItem> animals = {
        {"cow", "Cow"}, {"chicken", "Chicken", true}, {"snake", "Snake"}, {"peacock", "Peacock"}, {"horse", "Horse"},
        {"fox", "Fox"}, {"armadillo", "Armadillo"},
    };
    return animals;
}

} // namespace

void DebugPanelDemo::BuildPanel(IDebugMenuBuilder& root) {
    // The handlers copy this local, so they need no pointer to the panel.
    const Log log = _log;
    const std::shared_ptr<IDebugMenuBuilder> fields = root.Group();
    fields->Header("FIELDS");
    fields->Field("FOO", "v1.0.0");
    fields->Field("BAR", "this is a field");

    const std::shared_ptr<IDebugMenuBuilder> sliders = root.Group();
    sliders->Header("SLIDERS AND BUTTON");
    const auto slider = [&](std::string_view label, float value) {
        return sliders->Slider(label, [&](IDebugMenuSlider& item) {
            item.SetRange({0, 100});
            item.SetValue(value);
            // The name is an owned string, fixed when the slider is made: a value of 22 on FOO
            // logs "foo: 22", and any other label logs as bar.
            item.onChange().Bind([log, name = fmt::format("{}", label == "FOO" ? "foo" : "bar")](float v) {
                log.Info(fmt::format("{}: {}", name, v));
            });
        });
    };
    const Ref<IDebugMenuSlider> foo = slider("FOO", 22);
    const Ref<IDebugMenuSlider> bar = slider("BAR", 80);
    sliders->Button("RESET", [&](IDebugMenuButton& button) {
        button.onClick().Bind([foo, bar] {
            // The same 22 and 80 that the sliders start with above; a change has to be made in
            // both places.
            foo->SetValue(22);
            bar->SetValue(80);
        });
    });

    const std::shared_ptr<IDebugMenuBuilder> updates = root.Group();
    updates->Header("UPDATES");
    _fieldTime = updates->Field("TIME", "...");
    _toggleUpdate = updates->Toggle("UPDATE TIME", [](IDebugToggle& toggle) { toggle.SetToggled(true); });

    const std::shared_ptr<IDebugMenuBuilder> toggles = root.Group();
    toggles->Header("TOGGLES");
    toggles->Toggle("FOO ENABLE", [&](IDebugToggle& toggle) {
        toggle.onChange().Bind([log](bool on) { log.Info(fmt::format("foo: {}", on ? "True" : "False")); });
    });
    toggles->Toggle("BAR ENABLED", [&](IDebugToggle& toggle) {
        toggle.onChange().Bind([log](bool on) { log.Info(fmt::format("bar: {}", on ? "True" : "False")); });
    });

    // Receives the item's id and not its label, so picking Cow logs "animal: cow".
    const auto logAnimal = [log](const std::string& id) { log.Info("animal: " + id); };
    const std::shared_ptr<IDebugMenuBuilder> radios = root.Group();
    radios->Header("RADIOS");
    radios->Radios([&](IDebugRadios& item) {
        item.SetItems(Animals());
        item.onChange().Bind(logAnimal);
    });
    const std::shared_ptr<IDebugMenuBuilder> dropdown = root.Group();
    dropdown->Header("DROPDOWN");
    dropdown->Dropdown([&](IDebugDropdown& item) {
        item.SetItems(Animals());
        item.onChange().Bind(logAnimal);
    });
}

void DebugPanelDemo::UpdatePanel() {
    // The toggle is empty until BuildPanel has run. It is assigned after the time field, so once
    // it is set the field has been assigned too.
    if (_toggleUpdate && _toggleUpdate->Toggled()) {
        _fieldTime->SetValue(fmt::format("{}", PerGame<FrameTime>().UnscaledTotal));
    }
}

void DebugPanelDemo::DestroyPanel() {
    _log.Info("DebugPanelsDemo is being destroyed");
}

} // namespace kestrel::debug
