#pragma once

#include "account/auth/AuthService.h"
#include "core/container/DiContainer.h"
#include "debug/menu/IDebugMenuBuilder.h"

namespace kestrel::debug {

/// Shows the backend's id of the player, as it was when the panel was made, and copies it to the clipboard.
class DebugPanelUserInformation final : public IDebugPanel {
public:
    using Dependencies = Needs<account::AuthService&>;
    explicit DebugPanelUserInformation(const account::AuthService& authService)
        : _userid(authService.GetUser().User.ID) {}

    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    std::string _userid;
};

} // namespace kestrel::debug
