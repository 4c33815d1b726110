#pragma once

#include "core/logging/Log.h"
#include "engine/http/HttpClient.h"
#include "engine/tasks/AsyncSemaphore.h"
#include "net/http/IHttpRequester.h"

namespace kestrel::net {

struct HttpRequesterConfiguration {
    static constexpr TimeSpan DefaultTimeout = TimeSpan::FromSeconds(5);
    static constexpr int DefaultConcurrency = 4;

    [[nodiscard]] static HttpRequesterConfiguration Default() { return {}; }

    TimeSpan Timeout = DefaultTimeout;
    int Concurrency = DefaultConcurrency;
};

/// Limits the requests in flight, times each one out, and turns transport failures into NetworkException and its kin.
/// A request's time starts when it gets its slot. For the main thread.
class HttpRequester : public IHttpRequester, public std::enable_shared_from_this<HttpRequester> {
public:
    using Configuration = HttpRequesterConfiguration;

    explicit HttpRequester(Log logger = {}, Configuration config = {});
    /// The client must outlive the requester.
    HttpRequester(Log logger, IHttpClient& client, Configuration config = {});

    [[nodiscard]] TimeSpan Timeout() const { return _timeout; }
    void SetTimeout(TimeSpan value);

    Task<HttpResponse> Request(HttpRequest request, CancellationToken ct) override;

    Log Logger;

private:
    Task<HttpResponse> SendInTime(HttpRequest request, TimeSpan timeout, CancellationToken ct);
    /// Logs the exception being handled and throws what the caller gets for it.
    [[noreturn]] void ThrowClassified(const std::string& what) const;

    IHttpClient& _client;
    AsyncSemaphore _semaphore;
    TimeSpan _timeout;
};

} // namespace kestrel::net
