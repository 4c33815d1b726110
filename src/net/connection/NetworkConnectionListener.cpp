#include "net/connection/NetworkConnectionListener.h"

#include <algorithm>
#include <cmath>

#include "core/settings/Settings.h"
#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "engine/tasks/TaskScheduler.h"

namespace kestrel::net {

bool ServerTimeHelper::UpdateServerTime(std::optional<DateTime> date) {
    if (!date) {
        return true;
    }
    const DateTime universal = date->ToUniversalTime();
    if (!_window.Contains(universal)) {
        return false;
    }
    _stopwatch.Restart();
    _onlineServerTime = universal;
    return true;
}

DateTime ServerTimeHelper::ServerTime() const {
    return _onlineServerTime + TimeSpan(_stopwatch.ElapsedMilliseconds() * TimeSpan::TicksPerMillisecond);
}

NetworkConnectionListener::~NetworkConnectionListener() {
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

    PingMeasured.Raise(0);
    StatusReported.Raise(_networkStatus);
    const float steps =
        _settings.MaxCheckIntervalInSeconds_WithConnection / _settings.MinCheckIntervalInSeconds_WithConnection;
    _maxExpBackOff = static_cast<int>(std::fmin(std::ceil(steps), 1e6f));
    RunChecks(_cancellationTokenSource.Token()).Forget();
}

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
    const float interval =
        online ? std::min(_settings.MinCheckIntervalInSeconds_WithConnection * static_cast<float>(_expBackOff),
                          _settings.MaxCheckIntervalInSeconds_WithConnection)
               : _settings.CheckIntervalInSeconds_NoConnection;
    _expBackOff = online ? std::min(_expBackOff + 1, _maxExpBackOff) : 1;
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
    const CancellationSource deadline = CancellationSource::Linked({token});
    deadline.CancelAfter(TimeSpan::FromSeconds(_settings.PingTimeoutInSeconds));
    try {
        // Only the status and the Date header count.
        const HttpLimits limits{.Bytes = 64 << 10, .Deadline = TimeSpan::FromSeconds(_settings.PingTimeoutInSeconds)};
        const HttpResponse response = co_await _httpRequester->Request(
            HttpRequest("GET", Uri(_settings.PingAddress()), limits), deadline.Token());
        if (response.IsSuccess() && !_serverTimeHelper.UpdateServerTime(response.Date()) &&
            !std::exchange(_refusedServerTime, true)) {
            const ServerTimeWindow& window = _serverTimeHelper.Window();
            _logger.WarningFormat("Ignored the time {0} that the ping's server answered: this build trusts only times "
                                  "from {1} to {2}",
                                  response.Date()->ToString(), window.Earliest.ToString(), window.Latest.ToString());
        }
        _lastInternetCheckTimeMS = static_cast<int>(stopwatch.ElapsedMilliseconds());
        co_return response.IsSuccess();
    } catch (const std::exception&) {
        // Quitting is no news about the network.
        token.ThrowIfCancellationRequested();
        _lastInternetCheckTimeMS = -1;
        co_return false;
    }
}

void NetworkConnectionListener::SetAvailability(bool available) {
    if (std::exchange(_isInternetAvailable, available) != available) {
        RaiseLater(InternetAvailabilityChanged, available);
    }
}

template <class T>
void NetworkConnectionListener::RaiseLater(const Signal<T>& signal, T value) {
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
