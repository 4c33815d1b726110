#pragma once

#include "account/cloudsave/CloudsaveService.h"
#include "core/container/DiContainer.h"
#include "debug/menu/IDebugMenuBuilder.h"
#include "profile/ProfileService.h"

namespace kestrel::debug {

/// Loads the profile that the backend keeps and shows it, and can put it in place of the live one; sends the live
/// profile to the backend. Every outcome, failures among them, is added below the earlier ones; nothing clears them.
class DebugPanelCloudsave final : public IDebugPanel, public std::enable_shared_from_this<DebugPanelCloudsave> {
public:
    using Dependencies = Needs<std::shared_ptr<profile::IProfileService>, std::shared_ptr<account::ICloudsaveService>>;
    /// Throws ArgumentNullException naming "profile" or "cloudsave" for a missing one.
    DebugPanelCloudsave(std::shared_ptr<profile::IProfileService> profile,
                        std::shared_ptr<account::ICloudsaveService> cloudsave);

    /// Adds nothing while cloud saving is switched off.
    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    Task<> LoadProfile(std::shared_ptr<IDebugMenuBuilder> results, CancellationToken token);
    Task<> SendProfile(std::shared_ptr<IDebugMenuBuilder> results, CancellationToken token);

    std::shared_ptr<profile::IProfileService> _profile;
    std::shared_ptr<account::ICloudsaveService> _cloudsave;
};

} // namespace kestrel::debug
