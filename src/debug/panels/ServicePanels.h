#pragma once

// Panels that show which build runs and exercise the services at the edge of the game.

#include "core/build/BuildDetails.h"
#include "debug/menu/IDebugMenuBuilder.h"
#include "net/connection/MetaEnvironment.h"
#include "run/flow/SharedData.h"

namespace kestrel::account {
class AuthService;
}
namespace kestrel::ads {
class IAdService;
}
namespace kestrel::net {
class BundlesManager;
class IHttpRequester;
} // namespace kestrel::net
namespace kestrel::profile {
class IProfileService;
}

namespace kestrel::debug {

/// The build's details, as they were when the panel was built.
class DebugPanelBuild final : public IDebugPanel {
public:
    explicit DebugPanelBuild(core::BuildDetails details) : _details(std::move(details)) {}
    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    core::BuildDetails _details;
};

/// The downloadable content bundles: a switch per bundle, which downloads it, and the clearing of the downloads.
class DebugPanelBundles final : public IDebugPanel, public std::enable_shared_from_this<DebugPanelBundles> {
public:
    DebugPanelBundles(net::MetaEnvironment environment, core::BuildDetails details,
                      std::shared_ptr<net::BundlesManager> bundlesManager);
    void BuildPanel(IDebugMenuBuilder& root) override;
    /// Whether the bundle is downloaded afterwards: a switch cannot turn a bundle off.
    Task<bool> Download(std::string name);
    void ClearCache();

private:
    net::MetaEnvironment _environment;
    core::BuildDetails _details;
    std::shared_ptr<net::BundlesManager> _bundlesManager;
    std::map<std::string, Ref<IDebugToggle>> _bundleToggles;
};

/// The crash-report SDK's state, and buttons that report a test exception or crash the game on purpose.
class DebugPanelFirebase final : public IDebugPanel {
public:
    void BuildPanel(IDebugMenuBuilder& root) override;
};

/// Asks for a rewarded video, which pays 100 keys when it has been watched.
class DebugPanelAds final : public IDebugPanel {
public:
    static constexpr int RewardKeys = 100;

    DebugPanelAds(ads::IAdService& adService, run::SharedData& sharedData)
        : _adService(adService), _sharedData(sharedData) {}
    void BuildPanel(IDebugMenuBuilder& root) override;
    void ShowAd() const;

private:
    ads::IAdService& _adService;
    run::SharedData& _sharedData;
};

/// Registers a new user with a fresh login service; offered only while the player's data deletion is asked for or
/// done. The deletion state is cleared, and the profile written, only once the login service holds a valid user.
class DebugPanelAuth final : public IDebugPanel, public std::enable_shared_from_this<DebugPanelAuth> {
public:
    DebugPanelAuth(std::shared_ptr<account::AuthService> authService, profile::IProfileService& profileService,
                   net::MetaEnvironment metaEnvironment, std::shared_ptr<net::IHttpRequester> httpRequester);
    void BuildPanel(IDebugMenuBuilder& root) override;
    Task<> RegisterNewUser(CancellationToken ct);

private:
    std::shared_ptr<account::AuthService> _authService;
    profile::IProfileService& _profileService;
    net::MetaEnvironment _metaEnvironment;
    std::shared_ptr<net::IHttpRequester> _httpRequester;
};

} // namespace kestrel::debug
