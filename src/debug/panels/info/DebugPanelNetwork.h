#pragma once

#include "core/container/DiContainer.h"
#include "debug/menu/IDebugMenuBuilder.h"
#include "net/connection/INetworkService.h"

namespace kestrel::debug {

/// Whether the game is online, how, and the servers' time, as they were when the panel was built.
class DebugPanelNetwork final : public IDebugPanel {
public:
    using Dependencies = Needs<std::shared_ptr<net::INetworkService>>;
    explicit DebugPanelNetwork(std::shared_ptr<net::INetworkService> networkService)
        : _networkService(std::move(networkService)) {}

    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    std::shared_ptr<net::INetworkService> _networkService;
};

} // namespace kestrel::debug
