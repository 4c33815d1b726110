#pragma once

#include <boost/describe/enum.hpp>

#include "engine/base/DateTime.h"
#include "engine/base/Namespaces.h"
#include "engine/tasks/Task.h"

namespace kestrel::net {

enum class NetworkStatus {
    Invalid = -1, ///< The device has reported nothing.
    NoConnection,
    ConnectedToWIFI,
    ConnectedToData,
    ConnectedToEthernet,
    ConnectedToLoopback,
    ConnectedToOther,
};
BOOST_DESCRIBE_ENUM(NetworkStatus, Invalid, NoConnection, ConnectedToWIFI, ConnectedToData, ConnectedToEthernet,
                    ConnectedToLoopback, ConnectedToOther)

/// Whether the game is online and what time it is on the servers. The properties never wait.
class INetworkService {
public:
    virtual ~INetworkService() = default;

    [[nodiscard]] virtual bool IsOnline() const = 0;
    [[nodiscard]] virtual net::NetworkStatus NetworkStatus() const = 0;
    [[nodiscard]] virtual bool HasServerTime() const = 0;
    /// UTC; the minimum date until a server has answered.
    [[nodiscard]] virtual DateTime ServerTime() const = 0;

    /// Never ends early: the ping's own time-out bounds the check, and a slow network must not fail start-up.
    virtual Task<bool> CheckConnection(TimeSpan timeout, CancellationToken ct) = 0;
    /// Whether the game is online after a new check.
    virtual Task<bool> CheckConnection(CancellationToken ct) = 0;
};

} // namespace kestrel::net
