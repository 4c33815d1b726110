#include "debug/panels/DebugPanelPresets.h"

#include "core/features/FeatureService.h"
#include "profile/ProfileService.h"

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
}

} // namespace kestrel::debug
