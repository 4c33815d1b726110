/*
 * Adds a group with one field, whose token is read during the build, so a later token needs
 * another build.
 */
#include "debug/panels/account/DebugPanelUserAttribution.h"

#include "debug/panels/DebugPanelText.h"

namespace kestrel::debug {

void DebugPanelUserAttribution::BuildPanel(IDebugMenuBuilder& root) {
    const std::shared_ptr<IDebugMenuBuilder> group = root.Group();
    group->Header("USER ATTRIBUTION");
    group->Field("Uninstall token", OrEmpty(_userAttributionService->GetUninstallToken()));
}

} // namespace kestrel::debug
