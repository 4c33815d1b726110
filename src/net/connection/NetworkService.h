#pragma once

#include "net/connection/INetworkService.h"

namespace kestrel::net {

class NetworkConnectionListener;

class NetworkService : public INetworkService {
public:
    /// Always offline: what services are built with before start-up has run.
    NetworkService() = default;
    /// The listener must be initialised, and outlive the service.
    explicit NetworkService(NetworkConnectionListener& listener) : _listener(&listener) {}

    [[nodiscard]] bool IsOnline() const override;
    [[nodiscard]] net::NetworkStatus NetworkStatus() const override;
    [[nodiscard]] bool HasServerTime() const override;
    [[nodiscard]] DateTime ServerTime() const override;
    Task<bool> CheckConnection(TimeSpan timeout, CancellationToken ct) override;
    Task<bool> CheckConnection(CancellationToken ct) override;

private:
    NetworkConnectionListener* _listener = nullptr;
};

} // namespace kestrel::net
