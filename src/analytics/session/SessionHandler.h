#pragma once

#include "analytics/AnalyticsSettings.h"
#include "analytics/events/AnalyticsEvent.h"
#include "analytics/session/DataStorage.h"
#include "engine/base/Application.h"
#include "engine/base/Clock.h"
#include "engine/tasks/Task.h"

namespace kestrel::analytics {

/// Divides play into numbered sessions and reports that the player is still there. A session ends only when the game
/// comes back after a long time in the background; losing the focus counts as being in the background.
class SessionHandler {
public:
    using EventPoster = std::function<void(AnalyticsEvent, bool canBeAsync)>;
    using CorePropertySetter = std::function<void(std::string_view key, Json value)>;

    SessionHandler(Application& listener, IDataStorage& sessionDataStorage, AnalyticsPackageSettings packageSettings,
                   CorePropertySetter coreSetter, EventPoster postFunc);
    SessionHandler(const SessionHandler&) = delete;
    ~SessionHandler();

    /// Begins the first session and listens to the application from then on.
    void Start();

    /// Foreground time only.
    [[nodiscard]] std::int64_t GetCurrentSessionTimeInMillis() const { return _sessionTimeWatch.ElapsedMilliseconds(); }

private:
    void OnNewSession();
    void OnAppResumedEvent(bool appResumed);
    Task<> UserEngagementAlgorithm(CancellationToken token);
    void PostUserEngagementEvent(bool canBeAsync) const;

    Application& _listener;
    IDataStorage& _sessionDataStorage;
    AnalyticsPackageSettings _packageSettings;
    CorePropertySetter _coreSetter;
    EventPoster _postFunc;
    CancellationSource _engagementTracker;
    Stopwatch _sessionTimeWatch;
    Stopwatch _backgroundTimeWatch;
    bool _appInBackground = false;
    std::vector<Subscription> _notices;
};

} // namespace kestrel::analytics
