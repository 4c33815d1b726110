#pragma once

#include "analytics/attribution/IUserAttributionService.h"
#include "debug/menu/IDebugMenuBuilder.h"

namespace kestrel::debug {

/// Shows the uninstall token that the attribution service holds when the panel is built.
class DebugPanelUserAttribution final : public IDebugPanel {
public:
    explicit DebugPanelUserAttribution(std::shared_ptr<analytics::IUserAttributionService> userAttributionService)
        : _userAttributionService(std::move(userAttributionService)) {}

    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    std::shared_ptr<analytics::IUserAttributionService> _userAttributionService;
};

} // namespace kestrel::debug
