/*
 * Wraps an HttpRequester so that observers hear how a request ended and how long it took, after an
 * optional artificial delay. The observers are shared through PerGame, so one setting reaches the
 * monitors of the whole game. The builder picks this wrapper or the plain requester by IsEditor.
 */
#include "net/http/RequestMonitorHttpRequester.h"

#include "engine/base/Clock.h"
#include "engine/base/Runtime.h"

namespace kestrel::net {
namespace {

// Called from the initializer list, so that a bad timeout is refused before the constructor body
// runs.
TimeSpan RequirePositive(TimeSpan timeout) {
    if (timeout <= TimeSpan::Zero()) {
        throw ArgumentOutOfRangeException("Timeout must be positive value");
    }
    return timeout;
}

} // namespace

RequestMonitorHttpRequester::RequestMonitorHttpRequester(Log logger, HttpRequester::Configuration config)
    : RequestMonitorHttpRequester(std::move(logger), PerGame<HttpClient>(), config) {}

RequestMonitorHttpRequester::RequestMonitorHttpRequester(Log logger, IHttpClient& client,
                                                         HttpRequester::Configuration config)
    : _timeout(RequirePositive(config.Timeout)), _httpRequester(std::move(logger), client, config) {}

Task<HttpResponse> RequestMonitorHttpRequester::Request(HttpRequest request, CancellationToken ct) {
    const Observers& observers = PerGame<Observers>();
    const Stopwatch stopwatch = Stopwatch::StartNew();
    const CancellationSource linked = CancellationSource::Linked({ct});
    // This clock starts at the call, so the delay and the wait for a slot count against it: of 5
    // seconds, a delay of 2000 leaves 3 for the rest.
    linked.CancelAfter(_timeout);
    try {
        if (observers.DelayDuration != 0) {
            co_await Delay(TimeSpan::FromMilliseconds(observers.DelayDuration), linked.Token());
        }
        // Passed as a copy, because the observers are shown the request afterwards.
        HttpResponse response = co_await _httpRequester.Request(request, linked.Token());
        if (observers.RequestSucceeded) {
            observers.RequestSucceeded(*this, request, response,
                                       {stopwatch.ElapsedMilliseconds(), observers.DelayDuration});
        }
        co_return response;
    } catch (const std::exception& error) {
        if (observers.RequestFailed) {
            observers.RequestFailed(*this, request, {stopwatch.ElapsedMilliseconds(), observers.DelayDuration}, error);
        }
        throw;
    }
}

std::shared_ptr<IHttpRequester> HttpRequesterBuilder::Build(Log logger, IHttpClient& httpClient) {
    ++HttpRequesterCount;
    if (IsEditor) {
        return std::make_shared<RequestMonitorHttpRequester>(std::move(logger), httpClient);
    }
    return std::make_shared<HttpRequester>(std::move(logger), httpClient);
}

} // namespace kestrel::net
