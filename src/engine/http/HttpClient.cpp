/*
 * Settles where a request goes, hands it to the transfer thread and awaits its outcome. Requests
 * for the service hosts are rewritten to the configured server, and the offline checks throw
 * before any transfer is started. The outcome comes back as a value and becomes a response or an
 * exception here.
 */
#include "engine/http/HttpClient.h"

#include "engine/http/ServicesAddress.h"

#include "engine/http/HttpTransfers.h"

namespace kestrel::engine {
namespace {

// The leading dot keeps a host such as "mykestrel.invalid" from matching.
bool IsServiceHost(const std::string& host) {
    return host == "kestrel.invalid" || host.ends_with(".kestrel.invalid");
}

/// Counts a request for as long as it lives.
class InFlight {
public:
    explicit InFlight(std::shared_ptr<int> count) : _count(std::move(count)) { ++*_count; }
    InFlight(const InFlight&) = delete;
    ~InFlight() { --*_count; }

private:
    std::shared_ptr<int> _count;
};

} // namespace

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

void HttpClient::RedirectServices(const Uri& server) {
    const std::variant<Uri, std::string> checked = ParseServicesAddress(server.ToString());
    // Checked before the assignment, so a refused address leaves the earlier server in place.
    if (const auto* fault = std::get_if<std::string>(&checked)) {
        throw ArgumentException(*fault);
    }
    _services = server;
}

Task<HttpResponse> HttpClient::Send(HttpRequest request, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    if (!_connected) {
        throw HttpTransportException(HttpFailure::NameResolutionFailure, "The device has no connection");
    }
    if (IsServiceHost(request.Address.Host())) {
        if (_services.IsEmpty()) {
            throw HttpTransportException(HttpFailure::NameResolutionFailure, "The online services are switched off");
        }
        std::string server = _services.Resolve(_services.Path()).ToString();
        if (server.ends_with('/')) {
            server.pop_back();
        }
        request.Address = Uri(server + request.Address.PathAndQuery());
    }
    if (!_transfers) {
        _transfers = std::make_shared<HttpTransfers>();
    }

    const InFlight counted(_inFlight);
    const TaskCompletionSource<HttpOutcome> outcome;
    const std::uint64_t id = _transfers->Start(std::move(request), outcome);
    // The weak pointer keeps a registration from prolonging the life of the transfers. Abort only
    // queues the id, so the task is cancelled here without waiting for the thread; an outcome
    // already set stands.
    const auto registration = token.Register([transfers = std::weak_ptr(_transfers), id, outcome] {
        if (const auto running = transfers.lock()) {
            running->Abort(id);
        }
        outcome.TrySetCanceled();
    });
    HttpOutcome ended = co_await outcome.GetTask();
    if (ended.Failure) {
        throw HttpTransportException(*ended.Failure, ended.FailureText, ended.Answered);
    }
    if (_garbling) {
        ended.Response.Body = std::string("\x8b{[\"\\u0000 garbage \xff", 16);
    }
    co_return std::move(ended.Response);
}

} // namespace kestrel::engine
