/*
 * Decides which backend the game talks to. MetaSettings merges its values from the package, and
 * the address that the client manifest names is put to the host policy built from them; where the
 * policy refuses it, the policy's own address is used.
 */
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
    // Only a value outside the enumerators gets here, such as one cast from a number. AsServiceKey
    // passes the empty key on without its "meta-" prefix.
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
    // Taken without a test, so the other's endpoint wins even when it is the default.
    Endpoint = other.Endpoint;
    if (!Strings::IsBlank(other.EndpointFallbackURL)) {
        EndpointFallbackURL = other.EndpointFallbackURL;
    }
    // A list that is not empty replaces the earlier one whole; the two are not joined.
    if (!other.BackendHosts.empty()) {
        BackendHosts = other.BackendHosts;
    }
}

HostPolicy MetaSettings::BackendPolicy() const {
    return {BackendHosts, Uri(EndpointFallbackURL)};
}

Uri MetaSettings::ChooseBackend(const Uri& named, const Log& log) const {
    const HostPolicy policy = BackendPolicy();
    if (policy.Allows(named)) {
        return named;
    }
    // Scheme, host and port only: whatever else the address holds is the server's.
    log.WarningFormat("Refused the backend {0} that the client manifest names, which the settings do not allow ({1}); "
                      "using {2}",
                      named.Resolve("/"), policy.Describe(), policy.Own);
    return policy.Own;
}

} // namespace kestrel::net
