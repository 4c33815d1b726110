/*
 * Lays one set of listener settings over another and gives the address to ping.
 */
#include "net/connection/NCListenerSettings.h"

#include "engine/base/Strings.h"

namespace kestrel::net {

void NCListenerSettings::MergeSettings(const NCListenerSettings& other) {
    if (!engine::Strings::IsBlank(other.PingHost)) {
        PingHost = other.PingAddress();
    }
    if (other.PingPort > 0) {
        PingPort = other.PingPort;
    }
    for (const auto seconds :
         {&NCListenerSettings::PingTimeoutInSeconds, &NCListenerSettings::CheckIntervalInSeconds_NoConnection,
          &NCListenerSettings::MinCheckIntervalInSeconds_WithConnection,
          &NCListenerSettings::MaxCheckIntervalInSeconds_WithConnection,
          &NCListenerSettings::CheckInternetTaskDelayInSeconds}) {
        if (other.*seconds > 0) {
            this->*seconds = other.*seconds;
        }
    }
    UserRequestedCheckResetsSystem = other.UserRequestedCheckResetsSystem;
    // Zero has a meaning here, so it is copied too: CheckInternet then sends its second ping
    // without a delay.
    Offline_SecondInternetCheckDelaySeconds = other.Offline_SecondInternetCheckDelaySeconds;
}

std::string NCListenerSettings::PingAddress() const {
    return PingHost.starts_with("http") ? PingHost : "https://" + PingHost;
}

} // namespace kestrel::net
