#pragma once

#include <string>

#include "engine/base/Fields.h"

namespace kestrel::net {

struct NCListenerSettings {
    static constexpr std::string_view SettingsId = "vorn.network.connection.listener";
    static constexpr bool MissingKeysAreDefaults = true;

    /// Takes the other's values, except a blank host and numbers that are not positive.
    void MergeSettings(const NCListenerSettings& other);
    /// `PingHost`, with "https://" in front unless it begins with "http".
    [[nodiscard]] std::string PingAddress() const;

    std::string PingHost = "https://ping.kestrel.invalid/ping";
    int PingPort = 443; ///< Unused: the port is that of `PingHost`.
    float PingTimeoutInSeconds = 2;
    float CheckIntervalInSeconds_NoConnection = 3;
    float MinCheckIntervalInSeconds_WithConnection = 3;
    float MaxCheckIntervalInSeconds_WithConnection = 30;
    float CheckInternetTaskDelayInSeconds = 0.5f;
    bool UserRequestedCheckResetsSystem = true;
    float Offline_SecondInternetCheckDelaySeconds = 0.1f;

    KESTREL_FIELDS(PingHost, PingPort, PingTimeoutInSeconds, CheckIntervalInSeconds_NoConnection,
                   MinCheckIntervalInSeconds_WithConnection, MaxCheckIntervalInSeconds_WithConnection,
                   CheckInternetTaskDelayInSeconds, UserRequestedCheckResetsSystem,
                   Offline_SecondInternetCheckDelaySeconds)
};

} // namespace kestrel::net
