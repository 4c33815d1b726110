#pragma once

#include <string>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/http/Uri.h"

namespace kestrel::net {

/// Where an address that a server names may lead: to the settings' own server, or https (http on loopback) to one of
/// Hosts or a host under one. A served document, the client manifest or a catalogue, could otherwise send a login or a
/// download to any server, so every address that one names is checked here before it is used.
struct HostPolicy {
    std::vector<std::string> Hosts;
    Uri Own; ///< Its scheme, host and port; empty for none.

    [[nodiscard]] bool Allows(const Uri& address) const;
    /// "https to kestrel.invalid, example.com", for the one line that refuses an address.
    [[nodiscard]] std::string Describe() const;
};

/// An address that a served document names and a HostPolicy does not allow. The message names only its scheme, host
/// and port.
class RefusedAddressException : public Exception {
public:
    using Exception::Exception;
};

} // namespace kestrel::net
