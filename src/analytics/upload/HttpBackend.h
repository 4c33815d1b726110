#pragma once

#include "analytics/upload/IBackend.h"
#include "core/logging/Log.h"
#include "net/http/IHttpRequester.h"

namespace kestrel::analytics {

KESTREL_EXCEPTION(HttpBackendException, Exception);

/// Posts each chunk to "<base>/v1.0/analytics/send", a second time at once if the server is unavailable.
class HttpBackend : public IBackend, public std::enable_shared_from_this<HttpBackend> {
public:
    HttpBackend(Log logger, std::shared_ptr<net::IHttpRequester> requester, const std::string& baseURL,
                bool useCompression, bool debugEnabled);

    Task<> Flush(std::shared_ptr<IChunkConsumer> consumer, CancellationToken token) override;

private:
    Task<ProcessAnalyticsEventsResponse> PostDataWithRetry(DecoratedChunk chunk, CancellationToken token);
    Task<ProcessAnalyticsEventsResponse> PostData(DecoratedChunk chunk, CancellationToken token);
    void DebugLogResponse(std::size_t sent, std::size_t uncompressed, int status, const std::string& content) const;

    Log _logger;
    std::shared_ptr<net::IHttpRequester> _requester;
    std::string _url;
    bool _useCompression;
    bool _debugEnabled;
    /// The status of the last answer that was told of as not taking the events: each other one is told once.
    int _toldStatus = 0;
};

} // namespace kestrel::analytics
