#pragma once

#include "net/http/HttpRequester.h"

namespace kestrel::net {

/// An HttpRequester for development: it reports every request with its duration, and can slow them all down.
class RequestMonitorHttpRequester : public IHttpRequester,
                                    public std::enable_shared_from_this<RequestMonitorHttpRequester> {
public:
    struct RequestElapsed {
        std::int64_t Duration = 0; ///< Milliseconds, the artificial delay included.
        int Delay = 0;
    };

    /// Shared by every monitor of the game: `PerGame<Observers>()`.
    struct Observers {
        std::function<void(IHttpRequester&, const HttpRequest&, const HttpResponse&, RequestElapsed)> RequestSucceeded;
        std::function<void(IHttpRequester&, const HttpRequest&, RequestElapsed, const std::exception&)> RequestFailed;
        int DelayDuration = 0; ///< Milliseconds.
    };

    RequestMonitorHttpRequester(Log logger, HttpRequester::Configuration config);
    RequestMonitorHttpRequester(Log logger, IHttpClient& client, HttpRequester::Configuration config = {});

    Task<HttpResponse> Request(HttpRequest request, CancellationToken ct) override;

private:
    TimeSpan _timeout;
    HttpRequester _httpRequester;
};

/// Makes requesters with the default configuration and counts them: `PerGame<HttpRequesterBuilder>()`.
struct HttpRequesterBuilder {
    [[nodiscard]] std::shared_ptr<IHttpRequester> Build(Log logger, IHttpClient& httpClient);
    void Reset() { HttpRequesterCount = 0; }

    int HttpRequesterCount = 0;
    bool IsEditor = false; ///< Build monitoring requesters.
};

} // namespace kestrel::net
