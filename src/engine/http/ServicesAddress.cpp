/*
 * Checks an address in three steps, the scheme, then https or loopback, then the port, and gives
 * back either the parsed Uri or the line for the first step that failed.
 */
#include "engine/http/ServicesAddress.h"

namespace kestrel::engine {

std::variant<Uri, std::string> ParseServicesAddress(std::string_view text) {
    constexpr int LargestPort = 65535;
    const std::optional<Uri> server = Uri::TryParse(text);
    if (!server || (server->Scheme() != "http" && server->Scheme() != "https")) {
        return std::string("expected the address of a server, as https://host/");
    }
    if (server->Scheme() != "https" && !server->IsLoopback()) {
        return std::string("The services' address must be https, or http on loopback.");
    }
    if (const std::optional<int> port = server->Port(); port && (*port < 1 || *port > LargestPort)) {
        return "the port " + std::to_string(*port) + " is not one from 1 to " + std::to_string(LargestPort);
    }
    return *server;
}

} // namespace kestrel::engine
