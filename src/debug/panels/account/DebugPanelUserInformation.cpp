/*
 * Adds a group with the stored player id and a button that copies it.
 */
#include "debug/panels/account/DebugPanelUserInformation.h"

#include "ads/simulated/EditorAd.h"
#include "debug/panels/DebugPanelText.h"

namespace kestrel::debug {

void DebugPanelUserInformation::BuildPanel(IDebugMenuBuilder& root) {
    const std::shared_ptr<IDebugMenuBuilder> group = root.Group();
    group->Header("USER INFORMATION");
    group->Field("User ID", OrEmpty(_userid));
    group->Button("Copy UserID", [this](IDebugMenuButton& button) {
        // The handler takes its own copy of the id, so it needs nothing from the panel.
        button.onClick().Bind([userid = _userid] { ads::ClipboardExtensions::CopyToClipboard(userid); });
    });
}

} // namespace kestrel::debug
