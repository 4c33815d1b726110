#pragma once

#include "engine/http/HttpMessages.h"
#include "engine/tasks/Task.h"

namespace kestrel::engine {

class HttpTransfers;

class IHttpClient {
public:
    virtual ~IHttpClient() = default;

    /// Ends when the whole body has arrived, whatever the status; else with HttpTransportException, or as cancelled.
    /// An answer past one of the request's limits fails as soon as it passes it. A redirect is followed, ten at most,
    /// only within the request's scheme, host and port; one that leads elsewhere fails the request.
    virtual Task<HttpResponse> Send(HttpRequest request, CancellationToken token) = 0;
};

/// The game's HTTP client, PerGame<HttpClient>(), for the main thread. Transfers run on a thread of their own, with
/// certificates verified and never through a proxy.
///
/// Hosts under "kestrel.invalid" stand for the online services. Requests for them go, path unchanged, to the server
/// named by RedirectServices; until one is named they fail at once, as offline.
class HttpClient : public IHttpClient {
public:
    HttpClient();
    ~HttpClient() override;

    /// Throws ArgumentException unless the address is https, or http on loopback.
    void RedirectServices(const Uri& server);
    void DisconnectServices() { _services = {}; }
    /// Whether the device has a connection at all. Without one every request fails at once, as with no network,
    /// wherever it is addressed; those already sent run on.
    void SetConnected(bool connected) { _connected = connected; }
    [[nodiscard]] bool IsConnected() const { return _connected; }

    /// Requests sent whose task has not ended. A driver that outruns real time must slow down while there are any.
    [[nodiscard]] int RequestsInFlight() const { return *_inFlight; }

    Task<HttpResponse> Send(HttpRequest request, CancellationToken token) override;

    /// A test switch: while on, every answer that arrives has its body replaced by bytes that no reader makes sense
    /// of, its status left as it was.
    void SetGarbling(bool garbling) { _garbling = garbling; }

private:
    Uri _services;
    bool _connected = true;
    bool _garbling = false;
    std::shared_ptr<int> _inFlight = std::make_shared<int>(0);
    std::shared_ptr<HttpTransfers> _transfers; ///< Started by the first request that leaves the process.
};

} // namespace kestrel::engine
