/*
 * Uploads chunks one after another until the consumer is empty or a chunk is not accepted. Flush
 * fetches a chunk on a worker, PostDataWithRetry sends it, and only an acceptance lets
 * ConsumeChunk remove it, so a chunk that fails is still at the front for the next Flush. PostData
 * makes a single request and turns a failed one into a response value and a notice.
 */
#include "analytics/upload/HttpBackend.h"

#include "engine/base/TypeName.h"
#include "engine/crypto/Gzip.h"

namespace kestrel::analytics {

using enum ProcessAnalyticsEventsResponse;

HttpBackend::HttpBackend(Log logger, std::shared_ptr<net::IHttpRequester> requester, const std::string& baseURL,
                         bool useCompression, bool debugEnabled)
    : _logger(std::move(logger)),
      _requester(std::move(requester)),
      _url(baseURL + "/v1.0/analytics/send"),
      _useCompression(useCompression),
      _debugEnabled(debugEnabled) {}

Task<> HttpBackend::Flush(std::shared_ptr<IChunkConsumer> consumer, CancellationToken token) {
    try {
        while (!token.IsCancellationRequested() && consumer->HasData()) {
            const auto chunk = co_await RunOnWorker([consumer] { return consumer->GetDecoratedChunkForSending(); });
            // There may be no chunk although HasData was true, when the buffer could not be
            // written as one. Stopping avoids asking for it again and again.
            if (!chunk || co_await PostDataWithRetry(*chunk, token) != AcceptedByServer) {
                break;
            }
            // No token: an acceptance is recorded even while the game quits.
            co_await RunOnWorker([consumer] { consumer->ConsumeChunk(); });
        }
    } catch (const std::exception& error) {
        _logger.ErrorFormat("FlushInternal threw exception: {0}", error);
    }
}

Task<ProcessAnalyticsEventsResponse> HttpBackend::PostDataWithRetry(DecoratedChunk chunk, CancellationToken token) {
    // Only BackendUnavailable is sent again, once and without a pause. Each attempt raises its own
    // pair of notices, so one chunk can give two.
    for (bool mayRetry = true;; mayRetry = false) {
        OnSendEventsChunkToServerStarted.Raise();
        const ProcessAnalyticsEventsResponse result = co_await PostData(chunk, token);
        OnSendEventsChunkToServerFinished.Raise(result);
        if (result != BackendUnavailable || !mayRetry) {
            co_return result;
        }
    }
}

Task<ProcessAnalyticsEventsResponse> HttpBackend::PostData(DecoratedChunk chunk, CancellationToken token) {
    // The answer says only whether the events were taken.
    constexpr HttpLimits AnswerLimits{.Bytes = 64 << 10};
    HttpRequest request("POST", Uri(_url), AnswerLimits);
    request.Headers.Set("Content-Type", "application/json");
    request.Body = chunk.Data;
    if (_useCompression) {
        // Compresses a copy on the worker, which keeps the cost off the calling thread.
        request.Body = co_await RunOnWorker([data = chunk.Data] { return Gzip::Compress(data); });
        request.Headers.Set("Content-Encoding", "gzip");
        request.Headers.Set("Content-Md5", chunk.Digest);
    }
    // Taken now, because the request is moved away below.
    const std::size_t sent = request.Body->size();

    // Stays 0 when the request throws, by which a missing answer is told from a refusal below.
    int status = 0;
    std::string content;
    try {
        const HttpResponse answer = co_await _requester->Request(std::move(request), token);
        status = answer.Status;
        // Without debugging the body is left out, so the exception raised below carries only the
        // status of an answer. The text of a failed request is kept in either case.
        content = _debugEnabled ? answer.Body : "";
    } catch (const std::exception& error) {
        content = Format("Analytics: Flush - Exception {0} message: {1}", TypeName(typeid(error)), error);
    }

    if (_debugEnabled) {
        DebugLogResponse(sent, chunk.Data.size(), status, content);
    }
    const ProcessAnalyticsEventsResponse response = GetResponseFromStatusCode(status);
    // A request that failed was told of by the requester; an answer that did not take the events is told here.
    if (response == AcceptedByServer) {
        // Lets the same status be told again after a success.
        _toldStatus = 0;
    } else if (status != 0 && !_debugEnabled && std::exchange(_toldStatus, status) != status) {
        // Reached when the status differs from the last one told: refusals with 500, 500 and 503
        // give two warnings. A request without an answer leaves the remembered status alone.
        _logger.WarningFormat("Analytics: the server answered {0} to POST {1}; the events wait to be sent again",
                              status, _url);
    }
    if (response != AcceptedByServer) {
        // Raised as a notice and not thrown, so the response still reaches the retry loop. A chunk
        // that fails twice raises it twice.
        OnFlushException.Raise(std::make_exception_ptr(HttpBackendException(
            Format("Failed to send to server with response code: {0} and content: {1}", status, content))));
    }
    co_return response;
}

// The two sizes are equal when compression is off. An accepted upload writes nothing here.
void HttpBackend::DebugLogResponse(std::size_t sent, std::size_t uncompressed, int status,
                                   const std::string& content) const {
    const std::string upload = Format("{0} bytes ({1} bytes uncompressed) to\n{2}", sent, uncompressed, _url);
    switch (GetResponseFromStatusCode(status)) {
    case RejectedByServer:
        _logger.ErrorFormat("Analytics: Rejected (HTTP {0}) {1}\nResponse:\n{2}", status, upload, content);
        break;
    case BackendUnavailable:
        _logger.WarningFormat("Analytics: Backend Unavailable (HTTP {0}) {1}\nResponse:\n{2}", status, upload, content);
        break;
    case RequestError:
        _logger.ErrorFormat("Analytics: Request error uploading {0}\nError: {1}", upload, content);
        break;
    default:
        break;
    }
}

} // namespace kestrel::analytics
