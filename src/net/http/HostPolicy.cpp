/*
 * Decides whether an address may be used by comparing its origin with the settings' own server and
 * its host with the listed domains.
 */
#include "net/http/HostPolicy.h"

#include <algorithm>

#include "engine/base/Strings.h"

namespace kestrel::net {

bool HostPolicy::Allows(const Uri& address) const {
    // Scheme, user, host and port: whatever else the address holds is the server's.
    if (!Own.IsEmpty() && address.Resolve("/") == Own.Resolve("/")) {
        return true;
    }
    if (address.Scheme() != "https" && !(address.Scheme() == "http" && address.IsLoopback())) {
        return false;
    }
    const std::string host = address.Host();
    return std::ranges::any_of(Hosts, [&](const std::string& allowed) {
        const std::string domain = Strings::ToLower(allowed);
        // The added dot lets "cdn.example.com" pass for "example.com" but not "badexample.com".
        return !domain.empty() && (host == domain || host.ends_with("." + domain));
    });
}

std::string HostPolicy::Describe() const {
    return "https to " + Strings::Join(", ", Hosts);
}

} // namespace kestrel::net
