#pragma once

#include "analytics/storage/IEventLog.h"
#include "engine/base/Namespaces.h"
#include "engine/base/Signal.h"
#include "engine/tasks/Task.h"

namespace kestrel::analytics {

enum class ProcessAnalyticsEventsResponse {
    None,
    RequestError,
    BackendUnavailable,
    AcceptedByServer,
    RejectedByServer
};

/// Status 0 stands for no response. Only 200 is an acceptance.
[[nodiscard]] constexpr ProcessAnalyticsEventsResponse GetResponseFromStatusCode(int statusCode) {
    using enum ProcessAnalyticsEventsResponse;
    if (statusCode == 0) {
        return RequestError;
    }
    if (statusCode == 200) {
        return AcceptedByServer;
    }
    return statusCode >= 500 && statusCode <= 599 ? BackendUnavailable : RejectedByServer;
}

/// Uploads the event log, oldest chunk first. For the main thread.
class IBackend {
public:
    virtual ~IBackend() = default;

    /// Ends when the log is empty or a chunk was not accepted; that chunk waits for the next flush.
    virtual Task<> Flush(std::shared_ptr<IChunkConsumer> consumer, CancellationToken token) = 0;

    Signal<> OnSendEventsChunkToServerStarted;
    Signal<ProcessAnalyticsEventsResponse> OnSendEventsChunkToServerFinished;
    Signal<std::exception_ptr> OnFlushException;
};

} // namespace kestrel::analytics
