#include "debug/panels/info/DebugPanelRemoteContent.h"

#include <fmt/format.h>

namespace kestrel::debug {

void DebugPanelRemoteContent::BuildPanel(IDebugMenuBuilder& root) {
    const std::shared_ptr<IDebugMenuBuilder> content = root.Foldout("REMOTE CONTENT");
    // Only the game's own service knows its list of content; another one lists none.
    const auto* service = dynamic_cast<const net::RemoteContentService*>(_remoteContent.get());
    if (!service) {
        return;
    }
    for (const net::RemoteContentModel& model : service->RemoteContent()) {
        content->Field(
            "Content Name " + model.Name,
            fmt::format("Is Downloaded: {}", _remoteContent->IsDownloadPending({model.DataTag}) ? "False" : "True"));
    }
}

} // namespace kestrel::debug
