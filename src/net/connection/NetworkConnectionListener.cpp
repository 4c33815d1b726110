/*
 * Pings a server in a loop and draws two things from the answers: whether the game is online, and
 * what time it is on the servers. Initialize starts RunChecks, which awaits CheckInternet whenever
 * a check is due; that pings, sets the availability and returns the wait until the next check. A
 * successful ping hands its Date to ServerTimeHelper, which takes it only where its witnesses
 * agree. Stored stamps reach the helper through HoldStamps, before or after the first answer, and
 * can overturn a time already taken. Requests and status changes send no ping themselves, but make
 * the next check due now.
 */
#include "net/connection/NetworkConnectionListener.h"

#include "engine/base/Strings.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/settings/Settings.h"
#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "engine/tasks/TaskScheduler.h"

namespace kestrel::net {

ServerTimeVerdict ServerTimeHelper::UpdateServerTime(std::optional<DateTime> date) {
    if (!date) {
        return ServerTimeVerdict::NoDate;
    }
    const DateTime answer = date->ToUniversalTime();
    // Kept even when the answer is refused below: HoldStamps may carry it forward on this
    // stopwatch and judge it again once the stamps are known.
    _lastAnswer = answer;
    _sinceLastAnswer.Restart();
    if (!_window.Contains(answer)) {
        Estimate();
        return ServerTimeVerdict::OutsideWindow;
    }
    if (!Believes(answer)) {
        Estimate();
        return ServerTimeVerdict::Disagrees;
    }
    Take(answer);
    return ServerTimeVerdict::Taken;
}

// The slack is one hour. Against a server time carried forward, an answer may differ by that much
// either way. Before there is one, with the device at 12:00 and no stamps, answers of 12:40 and
// 03:00 are believed and 13:30 is not.
bool ServerTimeHelper::Believes(DateTime answer) const {
    constexpr TimeSpan Tolerance = ServerTimeWindow::ClockSlack;
    if (HasFetchedServerTime() && !_estimated) {
        // The monotonic clock since the last answer believed outweighs any one answer.
        const DateTime carried = ServerTime();
        return answer - carried <= Tolerance && carried - answer <= Tolerance;
    }
    // Until then the witnesses are the device's clock and the stamps, which were server times once: an estimate made
    // from them is no witness of its own.
    if (_stamps && answer < *_stamps - Tolerance) {
        return false;
    }
    const DateTime device = DeviceNow();
    if (answer - device <= Tolerance) {
        return true;
    }
    // With the device at 12:00 and stamps of 15:00, an answer of 15:10 is believed, because the
    // device stands more than the slack behind the stamps. With stamps of 12:30, or none, it is
    // refused.
    return _stamps && device < *_stamps - Tolerance;
}

void ServerTimeHelper::Take(DateTime answer) {
    // Set only when a server time replaces none or an estimate. Later answers have to agree with
    // the time carried on from that one, so they stand or fall with it.
    if (!HasFetchedServerTime() || _estimated) {
        _takenBehindDevice = answer < DeviceNow() - ServerTimeWindow::ClockSlack;
    }
    Anchor(answer);
}

bool ServerTimeHelper::HoldStamps(DateTime latest) {
    if (!_window.Contains(latest)) {
        // Only a wrong time writes a stamp outside the window: it proves nothing.
        return false;
    }
    _stamps = latest;
    // The stamps change nothing more where no time is held, where it rests on an answer that did
    // not stand behind the device, or where it already reaches the stamps less the slack.
    if (!(_takenBehindDevice || _estimated) || ServerTime() >= latest - ServerTimeWindow::ClockSlack) {
        return false;
    }
    // Read before Estimate, which clears the flag when it anchors.
    const bool dropped = _takenBehindDevice;
    // Estimate returns at once while a time is held, so the old one has to go first.
    _onlineServerTime = DateTime::MinValue();
    Estimate();
    // The answer that came before the stamps were known is judged again by them: a device's clock that they show to
    // stand behind no longer refutes a server ahead of it.
    if (const DateTime carried = _lastAnswer + _sinceLastAnswer.Elapsed();
        !dropped && _lastAnswer != DateTime() && _window.Contains(carried) && Believes(carried)) {
        // Reached only from an estimate. Say the device showed 12:00 when an answer of 15:10 was
        // refused, and stamps of 15:00 arrive five minutes later: the answer, carried to 15:15, is
        // now believed.
        Take(carried);
    }
    return dropped;
}

DateTime ServerTimeHelper::DeviceNow() {
    return Clock::Current().UtcNow().ToUniversalTime();
}

// The time and the stopwatch are set together, because ServerTime is their sum.
void ServerTimeHelper::Anchor(DateTime time) {
    _stopwatch.Restart();
    _onlineServerTime = time;
    _estimated = false;
}

void ServerTimeHelper::Estimate() {
    // A time already held stays, an earlier estimate included, so a device's clock that is changed
    // during the run does not move it.
    if (HasFetchedServerTime()) {
        return;
    }
    // A device's clock behind the stamps is wrong: the time is at least that of the latest.
    const DateTime device = DeviceNow();
    const DateTime estimate = _stamps ? std::max(device, *_stamps) : device;
    // An estimate outside the window is not used, and HasFetchedServerTime stays false until a
    // later answer or estimate passes.
    if (_window.Contains(estimate)) {
        Anchor(estimate);
        _estimated = true;
        _takenBehindDevice = false;
    }
}

// Means something only while HasFetchedServerTime is true; otherwise the sum starts from
// DateTime::MinValue.
DateTime ServerTimeHelper::ServerTime() const {
    return _onlineServerTime + TimeSpan(_stopwatch.ElapsedMilliseconds() * TimeSpan::TicksPerMillisecond);
}

NetworkConnectionListener::~NetworkConnectionListener() {
    // The check loop and the events posted by RaiseLater carry this token. Those events refer to
    // signals that are members of this object, and test the token before they touch them.
    _cancellationTokenSource.Cancel();
}

void NetworkConnectionListener::Initialize(std::shared_ptr<IHttpRequester> requester, Log logger) {
    Initialize(std::move(requester), std::move(logger), *Settings::Fetch<NCListenerSettings>());
}

void NetworkConnectionListener::Initialize(std::shared_ptr<IHttpRequester> requester, Log logger,
                                           NCListenerSettings settings) {
    if (IsInitialized()) {
        throw Exception("Already initialized");
    }
    _logger = std::move(logger);
    _settings = std::move(settings);
    _httpRequester = std::move(requester);
    if (const Clock& clock = Clock::Current(); clock.FollowsFrames()) {
        // A driver or a test plays at a date of its own choosing, which may lie before this build; its servers
        // follow the same clock, give or take a day.
        const DateTime played = clock.UtcNow().AddDays(-1);
        _serverTimeHelper.SetWindow(ServerTimeWindow::From(std::min(ServerTimeWindow::BuildDate(), played)));
    }

    Application& application = PerGame<Application>();
    _onPause = application.PauseChanged.Subscribe([this](bool paused) { _appInPause = paused; });
    _onQuit = application.Quitting.Subscribe([this] {
        _serverTimeHelper.Stop();
        _cancellationTokenSource.Cancel();
    });

    // These two are raised at once, so only a subscriber that joined before Initialize hears the
    // starting values.
    PingMeasured.Raise(0);
    StatusReported.Raise(_networkStatus);
    const float steps =
        _settings.MaxCheckIntervalInSeconds_WithConnection / _settings.MinCheckIntervalInSeconds_WithConnection;
    // The number of steps from the shortest interval to the longest: 30 s over 3 s gives 10, and 7
    // over 3 gives 3. The cap comes before the cast, since a quotient too large for an int, or
    // infinite, cannot be converted.
    _maxExpBackOff = static_cast<int>(std::fmin(std::ceil(steps), 1e6f));
    RunChecks(_cancellationTokenSource.Token()).Forget();
}

// Makes a check due now and waits for the loop to finish one. If a check is already running, its
// end answers the request. While the app is paused the loop starts none, so the wait lasts until
// play resumes or ct is cancelled.
Task<bool> NetworkConnectionListener::ScheduleInternetConnectionCheck(CancellationToken ct) {
    _internetCheckDone = false;
    _nextInternetCheckTime = RealSeconds();
    if (_settings.UserRequestedCheckResetsSystem) {
        _expBackOff = 1;
    }
    co_await WaitUntil([this] { return _internetCheckDone; }, ct);
    co_return _isInternetAvailable;
}

void NetworkConnectionListener::OnReceivedNetworkStatus(NetworkStatus status) {
    if (std::exchange(_networkStatus, status) != status) {
        // A changed status can mean a changed connection, so the next check does not wait out its
        // interval. A check already running sets this time anew when it ends.
        _nextInternetCheckTime = RealSeconds();
        RaiseLater(NetworkStatusChanged, status);
    }
    StatusReported.Raise(status);
}

Task<> NetworkConnectionListener::RunChecks(CancellationToken token) {
    const TimeSpan period = TimeSpan::FromSeconds(_settings.CheckInternetTaskDelayInSeconds);
    _nextInternetCheckTime = RealSeconds();
    while (true) {
        if (!_appInPause && RealSeconds() >= _nextInternetCheckTime) {
            const double interval = co_await CheckInternet(token);
            // Counted from the end of the check, so a slow ping does not eat into the pause after
            // it.
            _nextInternetCheckTime = RealSeconds() + interval;
            PingMeasured.Raise(_lastInternetCheckTimeMS);
        }
        co_await Delay(period, token);
    }
}

Task<double> NetworkConnectionListener::CheckInternet(CancellationToken token) {
    bool answered = co_await Ping(token);
    if (!answered && _isInternetAvailable) {
        // One lost ping is not enough to tell the player that the connection is gone.
        if (_settings.Offline_SecondInternetCheckDelaySeconds > 0) {
            co_await Delay(TimeSpan::FromSeconds(_settings.Offline_SecondInternetCheckDelaySeconds), token);
        }
        answered = co_await Ping(token);
    }

    const bool online = answered && _networkStatus != NetworkStatus::NoConnection;
    // By the default settings the waits while online are 3, 6, 9 and so on up to 30 seconds, and 3
    // seconds while offline. The step is read before it is advanced below, and one failed check
    // sets it back to 1.
    const float interval =
        online ? std::min(_settings.MinCheckIntervalInSeconds_WithConnection * static_cast<float>(_expBackOff),
                          _settings.MaxCheckIntervalInSeconds_WithConnection)
               : _settings.CheckIntervalInSeconds_NoConnection;
    _expBackOff = online ? std::min(_expBackOff + 1, _maxExpBackOff) : 1;
    // Set before the flag below, because ScheduleInternetConnectionCheck returns this value once
    // it sees the flag.
    SetAvailability(online);
    _internetCheckDone = true;
    co_return interval;
}

Task<bool> NetworkConnectionListener::Ping(CancellationToken token) {
    co_await Yield(token);
    if (_networkStatus == NetworkStatus::NoConnection) {
        co_return false;
    }
    const Stopwatch stopwatch = Stopwatch::StartNew();
    // The request ends at whichever comes first, the ping's timeout or the cancelling of the
    // listener's token.
    const CancellationSource deadline = CancellationSource::Linked({token});
    deadline.CancelAfter(TimeSpan::FromSeconds(_settings.PingTimeoutInSeconds));
    try {
        // Only the status and the Date header count.
        const HttpLimits limits{.Bytes = 64 << 10, .Deadline = TimeSpan::FromSeconds(_settings.PingTimeoutInSeconds)};
        const HttpResponse response = co_await _httpRequester->Request(
            HttpRequest("GET", Uri(_settings.PingAddress()), limits), deadline.Token());
        if (response.IsSuccess()) {
            TakeServerTime(response);
        }
        _lastInternetCheckTimeMS = static_cast<int>(stopwatch.ElapsedMilliseconds());
        // An answer with an error status counts as offline, though its duration is kept like that
        // of a success.
        co_return response.IsSuccess();
    } catch (const std::exception&) {
        // Quitting is no news about the network.
        token.ThrowIfCancellationRequested();
        _lastInternetCheckTimeMS = -1;
        co_return false;
    }
}

void NetworkConnectionListener::TakeServerTime(const HttpResponse& response) {
    const std::optional<DateTime> date = response.Date();
    // Read before UpdateServerTime, which may replace the time or begin an estimate: the warning
    // has to name the witness that judged this answer.
    const bool carried = _serverTimeHelper.HasFetchedServerTime() && !_serverTimeHelper.Estimates();
    const DateTime device = Clock::Current().UtcNow().ToUniversalTime();
    const auto minutes = static_cast<int>(ServerTimeWindow::ClockSlack.TotalMinutes());
    switch (_serverTimeHelper.UpdateServerTime(date)) {
    case ServerTimeVerdict::Taken:
        return;
    case ServerTimeVerdict::NoDate:
        if (const std::optional<std::string> text = response.Headers.Find("Date");
            text && !std::exchange(_unreadableDate, true)) {
            std::string shown = *text;
            // The text comes from the server, so control characters and bytes beyond ASCII are
            // replaced before it goes into the log; a line break in it cannot start a line of its
            // own.
            std::ranges::replace_if(shown, [](unsigned char c) { return c < 0x20 || c >= 0x7f; }, '?');
            _logger.WarningFormat("Ignored the Date {0} that the ping's server answered: it is not a date",
                                  Strings::Quote(shown));
        }
        return;
    case ServerTimeVerdict::OutsideWindow: {
        const ServerTimeWindow& window = _serverTimeHelper.Window();
        WarnIgnored(*date, fmt::format("this build trusts only times from {} to {}", window.Earliest.ToString(),
                                       window.Latest.ToString()));
        return;
    }
    case ServerTimeVerdict::Disagrees:
        if (carried) {
            WarnIgnored(*date, fmt::format("it stands more than {} minutes from the time carried on since the last "
                                           "answer believed",
                                           minutes));
        } else if (date->ToUniversalTime() < device) {
            WarnIgnored(*date, fmt::format("it stands more than {} minutes behind the device's clock, {}, and behind "
                                           "the stored stamps",
                                           minutes, device.ToString()));
        } else {
            WarnIgnored(*date, fmt::format("it stands more than {} minutes ahead of the device's clock, {}", minutes,
                                           device.ToString()));
        }
        return;
    }
}

void NetworkConnectionListener::WarnIgnored(DateTime answer, const std::string& reason) {
    // One flag serves every reason, so after the first warning a refusal of another kind is not
    // logged either.
    if (std::exchange(_refusedServerTime, true)) {
        return;
    }
    _logger.WarningFormat(
        "Ignored the time {0} that the ping's server answered: {1}; the game goes by {2}", answer.ToString(), reason,
        _serverTimeHelper.HasFetchedServerTime() ? _serverTimeHelper.ServerTime().ToString()
                                                 : std::string("no time until a server's is believed"));
}

void NetworkConnectionListener::HoldStamps(DateTime latest) {
    const DateTime taken = _serverTimeHelper.LastAnswer();
    // True only when a time already taken is dropped; stamps that merely correct an estimate are
    // not logged.
    if (_serverTimeHelper.HoldStamps(latest)) {
        WarnIgnored(taken,
                    fmt::format("it stands behind the device's clock, and more than {} minutes behind the "
                                "stored stamps of {}",
                                static_cast<int>(ServerTimeWindow::ClockSlack.TotalMinutes()), latest.ToString()));
    }
}

void NetworkConnectionListener::SetAvailability(bool available) {
    // The value starts as false, so a first check that fails raises no event, and a first success
    // does.
    if (std::exchange(_isInternetAvailable, available) != available) {
        RaiseLater(InternetAvailabilityChanged, available);
    }
}

template <class T>
void NetworkConnectionListener::RaiseLater(const Signal<T>& signal, T value) {
    // Tested when the value changes, not when the event arrives: if nobody has subscribed by now,
    // nothing is posted for those who join before the next turn.
    if (signal.Empty()) {
        return;
    }
    PostToMainThread([&signal, value, token = _cancellationTokenSource.Token()] {
        try {
            token.ThrowIfCancellationRequested();
            signal.Raise(value);
        } catch (const std::exception&) {
            // A subscriber's failure is its own affair.
        }
    });
}

} // namespace kestrel::net
