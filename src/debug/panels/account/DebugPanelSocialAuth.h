#pragma once

#include "account/social/SocialAuthService.h"
#include "core/container/DiContainer.h"
#include "debug/menu/IDebugMenuBuilder.h"

namespace kestrel::debug {

/// Each social login that the game offers: whether it is connected and what of its data is cached; connects,
/// disconnects or refreshes it. The content is built again from the users after each operation; one that fails or is
/// cancelled leaves what was shown.
class DebugPanelSocialAuth final : public IDebugPanel, public std::enable_shared_from_this<DebugPanelSocialAuth> {
public:
    using Dependencies = Needs<std::shared_ptr<account::ISocialAuthService>>;
    /// Throws ArgumentException naming "provider" when it is missing.
    explicit DebugPanelSocialAuth(std::shared_ptr<account::ISocialAuthService> provider);

    void BuildPanel(IDebugMenuBuilder& root) override;
    void RebuildUI(const std::shared_ptr<IDebugMenuBuilder>& builder);

    /// "<available>" or "<not available>".
    template <class T>
    [[nodiscard]] static std::string Status(const T& value) {
        return value ? "<available>" : "<not available>";
    }

private:
    enum class Operation { Connect, Disconnect, Refresh };

    void AddButton(IDebugMenuBuilder& group, std::string_view label, std::shared_ptr<account::ISocialUser> user,
                   Operation operation, std::shared_ptr<IDebugMenuBuilder> builder);
    Task<> Run(std::shared_ptr<account::ISocialUser> user, Operation operation,
               std::shared_ptr<IDebugMenuBuilder> builder, CancellationToken token);

    std::shared_ptr<account::ISocialAuthService> _provider;
};

} // namespace kestrel::debug
