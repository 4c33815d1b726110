/*
 * Turns the network service's online flag, status and server time into text rows; each is a
 * separate call, so a change between calls can show.
 */
#include "debug/panels/info/DebugPanelNetwork.h"

#include "engine/base/Enum.h"

namespace kestrel::debug {

void DebugPanelNetwork::BuildPanel(IDebugMenuBuilder& root) {
    const std::shared_ptr<IDebugMenuBuilder> group = root.Group();
    group->Header("NETWORK");
    group->Field("ONLINE", _networkService->IsOnline() ? "True" : "False");
    group->Field("CONNECTION", EnumName(_networkService->NetworkStatus()));
    group->Field("SERVERTIME", _networkService->ServerTime().ToString());
}

} // namespace kestrel::debug
