#pragma once

#include <boost/describe/enum.hpp>

#include "core/logging/Log.h"
#include "engine/base/Fields.h"
#include "engine/base/Namespaces.h"
#include "engine/http/Uri.h"
#include "net/http/HostPolicy.h"

namespace kestrel::net {

enum class MetaEndpoint { Dev, Stage, Prod };
BOOST_DESCRIBE_ENUM(MetaEndpoint, Dev, Stage, Prod)

/// The key of the backend's address among the client manifest's services: "meta-prod".
[[nodiscard]] std::string AsServiceKey(MetaEndpoint endpoint);
/// The folder for what is stored per backend: "prod".
[[nodiscard]] std::string AsStorageKey(MetaEndpoint endpoint);

/// The backend that this run of the game talks to, and the pages that it links to.
struct MetaEnvironment {
    /// What holds until the client manifest has been read.
    [[nodiscard]] static MetaEnvironment Default() { return {}; }

    net::MetaEndpoint MetaEndpoint = net::MetaEndpoint::Prod;
    Uri MetaEndpointURL{"https://meta.kestrel.invalid/"};
    Uri TermsOfServiceURL{"https://www.kestrel.invalid/terms"};
    Uri PrivacyPolicyURL{"https://www.kestrel.invalid/privacy"};
    Uri SupportURL{"https://www.kestrel.invalid/support"};
    std::string BundlesContentTag; ///< Empty when the manifest lists none for this build.
};

/// Chooses the backend. Read from the package only, so that a player cannot point the game at another.
struct MetaSettings {
    static constexpr std::string_view SettingsId = "meta.environment";
    static constexpr bool MissingKeysAreDefaults = true;

    /// The defaults under the file in "settings", under the one in "settings/generated".
    [[nodiscard]] static MetaSettings Fetch();
    void MergeSettings(const MetaSettings& other);

    /// The backends that a client manifest may name and have the player's login: the fallback's server, or https (http
    /// on loopback) to one of BackendHosts or a host under one. The manifest comes from a server, and the login would
    /// follow it.
    [[nodiscard]] HostPolicy BackendPolicy() const;
    /// The manifest's backend where the settings allow it, else, with one warning, the settings' own.
    [[nodiscard]] Uri ChooseBackend(const Uri& named, const Log& log) const;

    MetaEndpoint Endpoint = MetaEndpoint::Prod;
    std::string EndpointFallbackURL = MetaEnvironment::Default().MetaEndpointURL.ToString();
    std::vector<std::string> BackendHosts{"kestrel.invalid"};

    KESTREL_FIELDS(Endpoint, EndpointFallbackURL, BackendHosts)
};

} // namespace kestrel::net
