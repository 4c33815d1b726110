#include "debug/panels/DebugPanelPresets.h"

#include "core/features/FeatureService.h"
#include "profile/ProfileService.h"
#include "ui/library/UILayoutComponents.h"

namespace kestrel::debug {

void DebugPanelPresets::BuildPanel(IDebugMenuBuilder& root) {
    const auto group = root.Group();
    group->Header("PRESETS");
    group->Dropdown([this](IDebugDropdown& dropdown) {
        std::vector<DebugItem> items;
        for (const auto& preset : ProfilePresets::Presets()) {
            // The face shows the preset that APPLY would put in place, the first one until another is chosen.
            items.emplace_back(preset.first, preset.first, preset.first == _selectedPresetKey);
        }
        dropdown.SetItems(std::move(items));
        dropdown.onChange().Bind([this](const std::string& key) { _selectedPresetKey = key; });
    });
    group->Button("APPLY")->onClick().Bind([this] { Apply(_selectedPresetKey); });
}

void DebugPanelPresets::Apply(std::string_view key) const {
    const ProfilePreset* preset = ProfilePresets::Presets().Find(key);
    if (!preset) {
        return;
    }
    _service.PlayerProfile().Replace(preset->Profile);
    for (const auto& [feature, enabled] : preset->FeatureFlags) {
        _featureService.SetDebugFeature(feature, enabled);
    }
    _service.Write();
    // Then what shows the profile shows the new player at once: the wallet's listeners hear of it, and each layout has
    // its shown screens read the profile again, as another screen's opening does. Only after the write, so that the
    // stored record is the preset's own: reading a currency that a record lacks adds it at nought.
    _service.PlayerProfile().CurrencyProfile().OnCurrencyUpdatedEvent.Raise();
    std::vector<Entity> layouts;
    for (const Entity layout : _ui.Filter<ui::UILayout>()) {
        layouts.push_back(layout);
    }
    for (const Entity layout : layouts) {
        _ui.GetOrAdd<ui::UILayoutChanged>(layout);
    }
}

} // namespace kestrel::debug
