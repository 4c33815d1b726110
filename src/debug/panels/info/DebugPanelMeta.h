/*
 * Declares a panel that holds the backend environment by value, so what BuildPanel shows is the
 * environment handed over when the panel was constructed.
 */
#pragma once

#include "core/container/DiContainer.h"
#include "debug/menu/IDebugMenuBuilder.h"
#include "net/connection/MetaEnvironment.h"

namespace kestrel::debug {

/// The backend that the game talks to.
class DebugPanelMeta final : public IDebugPanel {
public:
    using Dependencies = Needs<net::MetaEnvironment>;
    explicit DebugPanelMeta(net::MetaEnvironment environment) : _environment(std::move(environment)) {}

    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    net::MetaEnvironment _environment;
};

} // namespace kestrel::debug
