#include "net/connection/MetaEnvironment.h"

#include "core/settings/Settings.h"
#include "engine/base/Strings.h"

namespace kestrel::net {

std::string AsStorageKey(MetaEndpoint endpoint) {
    switch (endpoint) {
    case MetaEndpoint::Dev:
        return "dev";
    case MetaEndpoint::Stage:
        return "stage";
    case MetaEndpoint::Prod:
        return "prod";
    }
    return {};
}

std::string AsServiceKey(MetaEndpoint endpoint) {
    const std::string key = AsStorageKey(endpoint);
    return key.empty() ? key : "meta-" + key;
}

MetaSettings MetaSettings::Fetch() {
    const auto folder = AssetReader::MakeScoped("settings");
    SettingsManager manager(nullptr, {std::make_shared<SettingsReaderPackaged>(folder->ScopeTo("generated")),
                                      std::make_shared<SettingsReaderPackaged>(folder)});
    return *manager.Fetch<MetaSettings>();
}

void MetaSettings::MergeSettings(const MetaSettings& other) {
    Endpoint = other.Endpoint;
    if (!Strings::IsBlank(other.EndpointFallbackURL)) {
        EndpointFallbackURL = other.EndpointFallbackURL;
    }
    if (!other.BackendHosts.empty()) {
        BackendHosts = other.BackendHosts;
    }
}

bool MetaSettings::AllowsBackend(const Uri& address) const {
    if (address.Scheme() != "https" && !(address.Scheme() == "http" && address.IsLoopback())) {
        return false;
    }
    const std::string host = address.Host();
    return std::ranges::any_of(BackendHosts, [&](const std::string& allowed) {
        const std::string domain = Strings::ToLower(allowed);
        return !domain.empty() && (host == domain || host.ends_with("." + domain));
    });
}

Uri MetaSettings::ChooseBackend(const Uri& named, const Log& log) const {
    const Uri own(EndpointFallbackURL);
    if (named == own || AllowsBackend(named)) {
        return named;
    }
    // Scheme, host and port only: whatever else the address holds is the server's.
    log.WarningFormat("Refused the backend {0} that the client manifest names, which the settings do not allow (https "
                      "to {1}); using {2}",
                      named.Resolve("/"), Strings::Join(", ", BackendHosts), own);
    return own;
}

} // namespace kestrel::net
