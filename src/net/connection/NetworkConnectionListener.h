#pragma once

#include "core/logging/Log.h"
#include "engine/base/Clock.h"
#include "engine/base/Signal.h"
#include "net/connection/INetworkService.h"
#include "net/connection/NCListenerSettings.h"
#include "net/connection/ServerTimeWindow.h"
#include "net/http/IHttpRequester.h"

namespace kestrel::net {

/// What became of the Date of a server's answer.
enum class ServerTimeVerdict {
    Taken,
    NoDate,        ///< None came, or none that can be read: the time stays as it was.
    OutsideWindow, ///< Before the build or years after it.
    Disagrees,     ///< The other witnesses of the time say otherwise.
};

/// The server's time as the game believes it. A server's Date is taken only where the other witnesses bear it out:
/// the time carried forward on the monotonic clock, which the player cannot set, since the last answer taken; before
/// any, the device's clock and the latest stamp that the stored progress holds. A server that stands behind the
/// device is believed unless the stamps prove it wrong, for a time behind costs nothing that is stored; one ahead of
/// the device is believed only where the stamps prove the device wrong, for a time ahead would bring ends and resets
/// before their hour. An answer not taken leaves the game on its best estimate: the time carried forward, or before
/// any the device's clock.
class ServerTimeHelper {
public:
    ServerTimeVerdict UpdateServerTime(std::optional<DateTime> date);
    /// The latest server time that the stored stamps hold, known once the profile is read, which may come after the
    /// first answer. True when the time taken stood behind the device's clock and further behind the stamps than the
    /// slack: it is dropped for the device's clock.
    bool HoldStamps(DateTime latest);
    void Stop() { _stopwatch.Stop(); }
    [[nodiscard]] const ServerTimeWindow& Window() const { return _window; }
    void SetWindow(ServerTimeWindow window) { _window = window; }

    [[nodiscard]] DateTime ServerTime() const;
    [[nodiscard]] bool HasFetchedServerTime() const { return _onlineServerTime != DateTime::MinValue(); }
    /// Whether the game goes by its own estimate, having believed no server yet.
    [[nodiscard]] bool Estimates() const { return _estimated; }
    /// The Date of the last answer that had one, believed or not.
    [[nodiscard]] DateTime LastAnswer() const { return _lastAnswer; }

private:
    [[nodiscard]] static DateTime DeviceNow();
    /// Whether the witnesses other than the answer bear it out.
    [[nodiscard]] bool Believes(DateTime answer) const;
    void Take(DateTime answer);
    void Anchor(DateTime time);
    /// Without a time yet, the device's clock, where a server could rightly answer it.
    void Estimate();

    ServerTimeWindow _window = ServerTimeWindow::From(ServerTimeWindow::BuildDate());
    DateTime _onlineServerTime;
    Stopwatch _stopwatch;
    DateTime _lastAnswer;
    Stopwatch _sinceLastAnswer;
    std::optional<DateTime> _stamps;
    bool _estimated = false;
    bool _takenBehindDevice = false; ///< The time goes back to an answer behind the device's clock.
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
    /// Gives the latest server time that the stored progress holds, against which the server's answers are judged.
    void HoldStamps(DateTime latest);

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
    void TakeServerTime(const HttpResponse& response);
    /// One line a game for whatever time is not believed.
    void WarnIgnored(DateTime answer, const std::string& reason);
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
    bool _unreadableDate = false;    ///< Warned of once.
    int _expBackOff = 1;
    int _maxExpBackOff = 1;
    int _lastInternetCheckTimeMS = 0;
    double _nextInternetCheckTime = 0; ///< In RealSeconds.
};

} // namespace kestrel::net
