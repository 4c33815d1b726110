#pragma once

#include "core/logging/Log.h"
#include "engine/base/Clock.h"
#include "engine/base/Signal.h"
#include "net/connection/INetworkService.h"
#include "net/connection/NCListenerSettings.h"
#include "net/connection/ServerTimeWindow.h"
#include "net/http/IHttpRequester.h"

namespace kestrel::net {

/// The time of the last Date header, carried forward on the monotonic clock, which the player cannot set.
class ServerTimeHelper {
public:
    /// False for a date outside the window, which is not taken: the time stays as it was.
    bool UpdateServerTime(std::optional<DateTime> date);
    void Stop() { _stopwatch.Stop(); }
    [[nodiscard]] const ServerTimeWindow& Window() const { return _window; }
    void SetWindow(ServerTimeWindow window) { _window = window; }

    [[nodiscard]] DateTime ServerTime() const;
    [[nodiscard]] bool HasFetchedServerTime() const { return _onlineServerTime != DateTime::MinValue(); }

private:
    ServerTimeWindow _window = ServerTimeWindow::From(ServerTimeWindow::BuildDate());
    DateTime _onlineServerTime;
    Stopwatch _stopwatch;
};

/// Keeps the answers to "online?" and "what time is it on the servers?" fresh by pinging: ever more rarely while
/// online, every few seconds while offline. One per game, for the main thread; its events arrive on a later turn.
class NetworkConnectionListener {
public:
    NetworkConnectionListener() = default;
    NetworkConnectionListener(const NetworkConnectionListener&) = delete;
    ~NetworkConnectionListener();

    /// Starts the pings. Throws when called twice.
    void Initialize(std::shared_ptr<IHttpRequester> requester, Log logger);
    void Initialize(std::shared_ptr<IHttpRequester> requester, Log logger, NCListenerSettings settings);

    [[nodiscard]] bool IsInitialized() const { return _httpRequester != nullptr; }
    [[nodiscard]] bool IsInternetAvailable() const { return _isInternetAvailable; }
    [[nodiscard]] NetworkStatus CurrentNetworkStatus() const { return _networkStatus; }
    /// How long the last ping took; -1 when it ended in an error.
    [[nodiscard]] int LastInternetCheckTimeMS() const { return _lastInternetCheckTimeMS; }
    [[nodiscard]] DateTime ServerTime() const { return _serverTimeHelper.ServerTime(); }
    [[nodiscard]] bool HasFetchedServerTime() const { return _serverTimeHelper.HasFetchedServerTime(); }

    /// Whether the game is online once the next check, or the one that is running, has finished.
    Task<bool> ScheduleInternetConnectionCheck(CancellationToken ct);

    /// For a host that knows the kind of connection. The desktop reports none, which counts as connected.
    void OnReceivedNetworkStatus(NetworkStatus status);

    Signal<bool> InternetAvailabilityChanged;
    Signal<NetworkStatus> NetworkStatusChanged;

    /// For analytics, raised at once: the starting values, then every ping's duration and every reported status.
    Signal<int> PingMeasured;
    Signal<NetworkStatus> StatusReported;

private:
    Task<> RunChecks(CancellationToken token);
    /// Gives the seconds until the next check.
    Task<double> CheckInternet(CancellationToken token);
    Task<bool> Ping(CancellationToken token);
    void SetAvailability(bool available);
    template <class T>
    void RaiseLater(const Signal<T>& signal, T value);

    Log _logger;
    NCListenerSettings _settings;
    std::shared_ptr<IHttpRequester> _httpRequester;
    CancellationSource _cancellationTokenSource;
    Subscription _onPause;
    Subscription _onQuit;
    ServerTimeHelper _serverTimeHelper;

    NetworkStatus _networkStatus = NetworkStatus::Invalid;
    bool _appInPause = false;
    bool _isInternetAvailable = false;
    bool _internetCheckDone = false;
    bool _refusedServerTime = false; ///< Warned of once.
    int _expBackOff = 1;
    int _maxExpBackOff = 1;
    int _lastInternetCheckTimeMS = 0;
    double _nextInternetCheckTime = 0; ///< In RealSeconds.
};

} // namespace kestrel::net
