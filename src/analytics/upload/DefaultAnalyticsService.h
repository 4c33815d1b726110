#pragma once

#include <deque>
#include <mutex>

#include "analytics/events/AnalyticsEvent.h"
#include "analytics/upload/IBackend.h"
#include "core/logging/Log.h"

namespace kestrel::analytics {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    virtual void SetupBackend(std::shared_ptr<IBackend> backend, bool startAutoFlush) = 0;
    virtual void PostEvent(const AnalyticsEvent& event, bool canBeAsync) = 0;
    /// Stops uploading. Every event posted so far is in the log when it returns.
    virtual void Shutdown() = 0;
};

/// Appends events to the log, on the worker thread for every event posted on the main thread, and decides when the
/// backend uploads: periodically, after the events that matter most, and whenever a chunk is full. For the main thread;
/// hold it in a shared_ptr.
class DefaultAnalyticsService : public IAnalyticsService, public std::enable_shared_from_this<DefaultAnalyticsService> {
public:
    DefaultAnalyticsService(std::shared_ptr<IEventLog> eventLog, Log logger, int autoFlushDelayInSeconds);
    ~DefaultAnalyticsService() override;

    void SetupBackend(std::shared_ptr<IBackend> backend, bool startAutoFlush) override;
    void SetupBackend(std::shared_ptr<IBackend> backend, bool startAutoFlush,
                      std::vector<std::string> eventsToTriggerFlush);
    void PostEvent(const AnalyticsEvent& event, bool canBeAsync) override;
    void Shutdown() override;

    /// Does nothing without a backend, without data, or while a flush runs.
    void Flush();
    [[nodiscard]] bool InFlush() const { return _inFlush; }

    ProcessAnalyticsEventsResponse LastFlushServerResponse = ProcessAnalyticsEventsResponse::None;
    Signal<> OnSendEventsChunkToServerStarted;
    Signal<ProcessAnalyticsEventsResponse> OnSendEventsChunkToServerFinished;
    Signal<std::exception_ptr> OnFlushException;
    Signal<std::exception_ptr> OnEventStorageException;

private:
    struct QueuedText {
        std::string Text;
        bool FlushOnAppend = false;
    };

    Task<> RunFlush();

    // These three may run on any thread.
    void DrainAppendQueue();
    std::optional<QueuedText> TakeQueued();
    void OnMainThread(std::function<void(DefaultAnalyticsService&)> action);

    const std::shared_ptr<IEventLog> _eventLog;
    const Log _logger;
    const int _autoFlushDelayInSeconds;
    std::shared_ptr<IBackend> _backend;
    std::vector<Subscription> _backendNotices;
    std::vector<std::string> _eventsThatTriggerFlush = {"ad_impression",   "bootstrap_end", "bootstrap_start",
                                                        "session_data",    "session_start", "transaction",
                                                        "user_engagement", "xp_click"};
    Task<> _autoFlush;
    bool _inFlush = false;
    CancellationSource _shutdown;

    std::mutex _drainMutex; ///< Held while draining, so that two threads cannot append out of order.
    std::mutex _queueMutex; ///< Never held across the disk: a poster takes it.
    std::deque<QueuedText> _appendQueue;
    bool _appendInProgress = false;
};

} // namespace kestrel::analytics
