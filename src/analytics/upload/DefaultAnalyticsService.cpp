/*
 * Takes posted events to the event log and starts the uploads. An event passes through a queue
 * that one thread at a time drains, or goes straight to the log when a background caller asks for
 * that or after shutdown. A full chunk, a listed event name and the periodic caller all end in
 * Flush, which hands the log to the backend unless an upload is running.
 */
#include "analytics/upload/DefaultAnalyticsService.h"

#include "analytics/AutoCaller.h"
#include "engine/base/Runtime.h"
#include "engine/base/ScopeExit.h"

namespace kestrel::analytics {

DefaultAnalyticsService::DefaultAnalyticsService(std::shared_ptr<IEventLog> eventLog, Log logger,
                                                 int autoFlushDelayInSeconds)
    : _eventLog(std::move(eventLog)), _logger(std::move(logger)), _autoFlushDelayInSeconds(autoFlushDelayInSeconds) {
    _eventLog->OnNewChunkCreated = [this] { OnMainThread(&DefaultAnalyticsService::Flush); };
    _eventLog->OnChunkStorageFailed = [this](std::exception_ptr error) {
        OnMainThread([error](DefaultAnalyticsService& self) { self.OnEventStorageException.Raise(error); });
    };
}

DefaultAnalyticsService::~DefaultAnalyticsService() {
    _shutdown.Cancel();
    // The log is shared and may live longer than this object, whose address the callbacks hold.
    _eventLog->OnNewChunkCreated = nullptr;
    _eventLog->OnChunkStorageFailed = nullptr;
}

void DefaultAnalyticsService::SetupBackend(std::shared_ptr<IBackend> backend, bool startAutoFlush) {
    // The list is passed by value, so the current triggers stay in force when the copy is moved
    // back into the member.
    SetupBackend(std::move(backend), startAutoFlush, _eventsThatTriggerFlush);
}

void DefaultAnalyticsService::SetupBackend(std::shared_ptr<IBackend> backend, bool startAutoFlush,
                                           std::vector<std::string> eventsToTriggerFlush) {
    _backend = std::move(backend);
    _eventsThatTriggerFlush = std::move(eventsToTriggerFlush);
    // Ends the forwarding from an earlier backend.
    _backendNotices.clear();
    _backendNotices.push_back(
        _backend->OnSendEventsChunkToServerStarted.Subscribe([this] { OnSendEventsChunkToServerStarted.Raise(); }));
    _backendNotices.push_back(_backend->OnSendEventsChunkToServerFinished.Subscribe([this](auto response) {
        LastFlushServerResponse = response;
        OnSendEventsChunkToServerFinished.Raise(response);
    }));
    _backendNotices.push_back(
        _backend->OnFlushException.Subscribe([this](auto error) { OnFlushException.Raise(error); }));
    // The loop calls Flush, which uses the backend that is set by then, so a second setup needs no
    // second loop. Passing false does not stop one that runs.
    if (startAutoFlush && !_autoFlush.IsValid()) {
        _autoFlush = AutoCaller(_autoFlushDelayInSeconds, [this] { Flush(); }, true, _shutdown.Token());
    }
}

void DefaultAnalyticsService::PostEvent(const AnalyticsEvent& event, bool canBeAsync) {
    QueuedText entry{event.ToJsonString(), std::ranges::count(_eventsThatTriggerFlush, event.EventName) > 0};
    // Each append waits for the disk, which would cost the main thread a frame; the queue keeps it off it and in the
    // order of posting, and Shutdown empties it.
    const bool onCaller = !canBeAsync && !Runtime::Current().IsMainThread();
    // Until shutdown, a false canBeAsync matters only off the main thread. On this path an
    // oversized event throws to the poster, whereas the drain logs it.
    if (onCaller || _shutdown.IsCancellationRequested()) {
        _eventLog->Append(entry.Text);
        if (entry.FlushOnAppend) {
            Flush();
        }
        return;
    }
    {
        const std::lock_guard lock(_queueMutex);
        _appendQueue.push_back(std::move(entry));
        // Whoever finds the flag down starts the worker; the others leave their entry to it.
        // TakeQueued lowers the flag under the same lock that shows it the empty queue, so no
        // entry is left without a drainer.
        if (std::exchange(_appendInProgress, true)) {
            return;
        }
    }
    RunOnWorker([self = shared_from_this()] { self->DrainAppendQueue(); }).Forget();
}

void DefaultAnalyticsService::Shutdown() {
    // Cancelled first, so that later posts bypass the queue. The drain then waits for a worker
    // that is still appending and takes what is left.
    _shutdown.Cancel();
    DrainAppendQueue();
}

void DefaultAnalyticsService::Flush() {
    if (!_backend || InFlush() || !_eventLog->HasData() || _shutdown.IsCancellationRequested()) {
        return;
    }
    RunFlush().Forget();
}

Task<> DefaultAnalyticsService::RunFlush() {
    _inFlush = true;
    const ScopeExit ended([this] { _inFlush = false; });
    co_await _backend->Flush(_eventLog, _shutdown.Token());
}

void DefaultAnalyticsService::DrainAppendQueue() {
    const std::lock_guard lock(_drainMutex);
    while (const auto entry = TakeQueued()) {
        // Caught for each entry, so that one refused event does not hold back those behind it.
        try {
            _eventLog->Append(entry->Text);
        } catch (const std::exception& error) {
            _logger.Exception(error);
        }
        if (entry->FlushOnAppend) {
            OnMainThread(&DefaultAnalyticsService::Flush);
        }
    }
}

std::optional<DefaultAnalyticsService::QueuedText> DefaultAnalyticsService::TakeQueued() {
    const std::lock_guard lock(_queueMutex);
    if (_appendQueue.empty()) {
        _appendInProgress = false;
        return std::nullopt;
    }
    QueuedText entry = std::move(_appendQueue.front());
    _appendQueue.pop_front();
    return entry;
}

void DefaultAnalyticsService::OnMainThread(std::function<void(DefaultAnalyticsService&)> action) {
    PostToMainThread([weak = weak_from_this(), action = std::move(action)] {
        // If the service is destroyed before the main thread gets here, the action is skipped.
        if (const auto self = weak.lock()) {
            action(*self);
        }
    });
}

} // namespace kestrel::analytics
