/*
 * Sends a request through the client once a slot is free, and ends it when its time is up. Request
 * waits for the slot, SendInTime races the transfer against a delay, and ThrowClassified turns
 * what went wrong into the exceptions that callers expect. The slots are shared by the requests of
 * one requester.
 */
#include "net/http/HttpRequester.h"

#include "engine/base/Runtime.h"
#include "engine/base/TypeName.h"

namespace kestrel::net {

HttpRequester::HttpRequester(Log logger, Configuration config)
    : HttpRequester(std::move(logger), PerGame<HttpClient>(), config) {}

HttpRequester::HttpRequester(Log logger, IHttpClient& client, Configuration config)
    : Logger(std::move(logger)), _client(client), _semaphore(config.Concurrency) {
    if (config.Concurrency <= 0) {
        throw ArgumentOutOfRangeException("Concurrency must be positive value");
    }
    SetTimeout(config.Timeout);
}

void HttpRequester::SetTimeout(TimeSpan value) {
    if (value < TimeSpan::Zero()) {
        throw ArgumentOutOfRangeException("Timeout must be a positive value");
    }
    _timeout = value;
}

Task<HttpResponse> HttpRequester::Request(HttpRequest request, CancellationToken ct) {
    // Copied before the wait for a slot, so that a SetTimeout made meanwhile does not change this
    // request.
    const TimeSpan timeout = _timeout;
    // So that the client, which counts from the start of the transfer, ends it by the same time.
    request.Limits.Deadline = std::min(request.Limits.Deadline, timeout);
    // Described now, because the request has been moved away by the time a failure is reported.
    const std::string what = request.Method + " " + request.Display();
    try {
        // Held until the answer is in or the request has failed. The wait itself is not timed; ct
        // is what can end it.
        const auto slot = co_await _semaphore.Acquire(ct);
        co_return co_await SendInTime(std::move(request), timeout, ct);
    } catch (const std::exception&) {
        ThrowClassified(what);
    }
}

Task<HttpResponse> HttpRequester::SendInTime(HttpRequest request, TimeSpan timeout, CancellationToken ct) {
    const CancellationSource linked = CancellationSource::Linked({ct});
    const Task<HttpResponse> send = _client.Send(std::move(request), linked.Token());
    // WhenAny gives the index of the task that ended first: 0 is the transfer, 1 the delay.
    const bool answered = co_await WhenAny(send, Delay(timeout, linked.Token())) == 0;
    // Ends whichever of the two still runs.
    linked.Cancel();
    if (!answered) {
        throw OperationCanceledException("Request timed out");
    }
    co_return send.Result();
}

void HttpRequester::ThrowClassified(const std::string& what) const {
    const std::string failed = "Failed: " + what;
    try {
        // Rethrows the exception being handled, so this method must be called from inside a catch
        // block; elsewhere the bare throw would end the program.
        throw;
    } catch (const OperationCanceledException& error) {
        Logger.WarningFormat("{0}, error: {1}", failed, error);
        throw TimeoutException(failed, std::current_exception());
    } catch (const HttpTransportException& error) {
        Logger.WarningFormat("{0}, error: {1}", failed, error);
        switch (error.Failure()) {
        case HttpFailure::Timeout:
            throw TimeoutException(failed, std::current_exception());
        case HttpFailure::TooLarge:
        case HttpFailure::Other:
            throw NetworkException(failed, std::current_exception());
        default:
            throw OfflineException(
                Format("{0}, status: {1}, message: {2}", failed, HttpFailureName(error.Failure()), error),
                std::current_exception());
        }
    } catch (const std::exception& error) {
        Logger.ErrorFormat("{0}, type: {1}, message: {2}", failed, TypeName(typeid(error)), error);
        throw;
    }
}

} // namespace kestrel::net
