#pragma once

#include "engine/http/Uri.h"

#include <string>
#include <string_view>
#include <variant>

namespace kestrel::engine {

/// The address of a server that answers for the online services, as a player names it: https, or http on loopback,
/// with a port that a connection can use. Otherwise the one line that says what is wrong with it.
[[nodiscard]] std::variant<Uri, std::string> ParseServicesAddress(std::string_view text);

} // namespace kestrel::engine
