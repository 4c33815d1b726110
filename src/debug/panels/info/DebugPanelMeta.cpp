/*
 * Adds the backend's endpoint, as the name of its enum value, and its URL as two rows of text.
 */
#include "debug/panels/info/DebugPanelMeta.h"

#include "engine/base/Enum.h"

namespace kestrel::debug {

void DebugPanelMeta::BuildPanel(IDebugMenuBuilder& root) {
    const std::shared_ptr<IDebugMenuBuilder> group = root.Group();
    group->Header("META");
    group->Field("ENDPOINT", EnumName(_environment.MetaEndpoint));
    group->Field("URL", _environment.MetaEndpointURL.ToString());
}

} // namespace kestrel::debug
