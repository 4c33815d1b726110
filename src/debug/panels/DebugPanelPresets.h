#pragma once

#include "debug/menu/IDebugMenuBuilder.h"
#include "debug/panels/ProfilePresets.h"
#include "run/flow/SharedData.h"

namespace kestrel::core {
class FeatureService;
}
namespace kestrel::profile {
class IProfileService;
}

namespace kestrel::debug {

/// Puts a named preset in place of the live profile, with its feature switches, and writes it; the screens shown in
/// `ui`, the menus' world, then show the new player at once.
class DebugPanelPresets final : public IDebugPanel {
public:
    DebugPanelPresets(run::SharedData& shared, profile::IProfileService& service, core::FeatureService& featureService,
                      EcsWorld& ui)
        : _shared(shared), _service(service), _featureService(featureService), _ui(ui) {}

    void BuildPanel(IDebugMenuBuilder& root) override;
    /// Nothing for a key that names no preset.
    void Apply(std::string_view key) const;

private:
    run::SharedData& _shared; ///< Kept for the panel's makers; not read.
    profile::IProfileService& _service;
    core::FeatureService& _featureService;
    EcsWorld& _ui;
    std::string _selectedPresetKey{ProfilePresets::EmptyKey};
};

} // namespace kestrel::debug
