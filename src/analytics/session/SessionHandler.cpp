/*
 * Counts play sessions across launches and posts a session_start for each new one and a
 * user_engagement while the game is in front. Start opens a session, then feeds focus and pause
 * changes into one handler, which times the stay in the background and decides on the return
 * whether a new session begins. The two stopwatches and the background flag carry the state
 * between notices, and an engagement loop is tied to each session by a cancellation token.
 */
#include "analytics/session/SessionHandler.h"

#include "analytics/AutoCaller.h"
#include "engine/base/Runtime.h"

namespace kestrel::analytics {

SessionHandler::SessionHandler(Application& listener, IDataStorage& sessionDataStorage,
                               AnalyticsPackageSettings packageSettings, CorePropertySetter coreSetter,
                               EventPoster postFunc)
    : _listener(listener),
      _sessionDataStorage(sessionDataStorage),
      _packageSettings(std::move(packageSettings)),
      _coreSetter(std::move(coreSetter)),
      _postFunc(std::move(postFunc)) {}

SessionHandler::~SessionHandler() {
    _engagementTracker.Cancel();
}

void SessionHandler::Start() {
    OnNewSession();
    _notices.push_back(_listener.FocusChanged.Subscribe([this](bool focused) { OnAppResumedEvent(focused); }));
    _notices.push_back(_listener.PauseChanged.Subscribe([this](bool paused) { OnAppResumedEvent(!paused); }));
    _notices.push_back(_listener.Quitting.Subscribe([this] { _engagementTracker.Cancel(); }));
}

void SessionHandler::OnNewSession() {
    const int number = SaturatingSum(_sessionDataStorage.SessionNo(), 1);
    _sessionDataStorage.SetSessionNo(number);
    _sessionTimeWatch.Restart();
    _coreSetter("session_id", PerGame<AnalyticsClock>().UnixMilliseconds());
    _coreSetter("session_no", number);
    _postFunc(AnalyticsEvent::WithDeviceData("session_start"), false);

    // The source is swapped for a fresh one before the old is cancelled, so the token taken next
    // is live. Without the cancel, the previous session's loop would go on posting beside the new
    // one.
    std::exchange(_engagementTracker, {}).Cancel();
    UserEngagementAlgorithm(_engagementTracker.Token()).Forget();
}

void SessionHandler::OnAppResumedEvent(bool appResumed) {
    // A move comes as two notices, of focus and of pause; the second finds nothing left to do.
    const bool wasInBackground = std::exchange(_appInBackground, !appResumed);
    if (appResumed) {
        // Widened first, because an int product would overflow above 2147483 seconds. With a
        // timeout of 30, a stay of 30000 ms continues the session and 30001 ms starts a new one.
        if (_backgroundTimeWatch.ElapsedMilliseconds() > std::int64_t{_packageSettings.SessionTimeoutSeconds} * 1000) {
            OnNewSession();
        }
        // Zeroed, so that the second notice of the same return cannot start another session.
        _backgroundTimeWatch.Reset();
        _sessionTimeWatch.Start();
        return;
    }
    if (!wasInBackground) {
        // Stored at once: a game in the background may be killed at any moment.
        PostUserEngagementEvent(false);
    }
    _backgroundTimeWatch.Start();
    _sessionTimeWatch.Stop();
}

Task<> SessionHandler::UserEngagementAlgorithm(CancellationToken token) {
    co_await Delay(TimeSpan::FromSeconds(1), token);
    const auto tick = [this] {
        if (!_appInBackground) {
            // This one can fall in the middle of a run, where waiting for the disk would show.
            PostUserEngagementEvent(true);
        }
    };
    co_await AutoCaller(_packageSettings.EngagementTrackingIntervalInSeconds, tick, true, token);
}

void SessionHandler::PostUserEngagementEvent(bool canBeAsync) const {
    _postFunc(AnalyticsEvent::WithDeviceData("user_engagement"), canBeAsync);
}

} // namespace kestrel::analytics
