/*
 * Runs cooldown timers by the server's time and keeps them in the player's profile. Each lookup
 * first sweeps the stored timers, dropping expired ones and restarting those stamped too far
 * ahead, then hands out a Timer that holds a fixed end and works out the rest on demand. While the
 * server's time is unknown nothing is swept, and new timers are stored with a placeholder start.
 */
#include "profile/timers/TimerService.h"

#include "net/connection/ServerTimeWindow.h"
#include "profile/timers/ServerStamps.h"

#include <fmt/ranges.h>

namespace kestrel::profile {

// Without the server's time the answer is the longest span, so a timer never looks finished merely
// because the game is offline.
TimeSpan Timer::RemainingTime() const {
    return _networkService->HasServerTime() ? _endDateTime - _networkService->ServerTime() : TimeSpan::MaxValue();
}

// Shows at most two units and drops a zero second one: 1 h 5 min 30 s gives "1h 5m", 4 min 0 s
// gives "4m".
std::string Timer::ToString() const {
    const TimeSpan left = RemainingTime();
    if (left.Hours() >= 1) {
        return left.Minutes() > 0 ? fmt::format("{}h {}m", left.Hours(), left.Minutes())
                                  : fmt::format("{}h", left.Hours());
    }
    if (left.Minutes() >= 1) {
        return left.Seconds() > 0 ? fmt::format("{}m {}s", left.Minutes(), left.Seconds())
                                  : fmt::format("{}m", left.Minutes());
    }
    return fmt::format("{}s", left.Seconds());
}

TimerService::TimerService(const net::INetworkService& networkService, PlayerProfile& playerProfile)
    : _networkService(networkService), _timers(playerProfile.TimersProfile()) {
    CleanUpExpiredTimers();
}

std::optional<Timer> TimerService::TryGetTimerFor(int identifier) {
    CleanUpExpiredTimers();
    std::optional<TimerInfo> info = _timers.TryGetTimerInfoFor(identifier);
    if (!info) {
        return std::nullopt;
    }
    // The cooldown starts in full from the present server time; what passed before that time was
    // known does not count.
    if (!info->IsValid() && _networkService.HasServerTime()) {
        _timers.RemoveTimer(identifier);
        info = RegisterNewTimer(identifier, info->Cooldown);
    }
    return Timer(_networkService, info->EndDateTime(), identifier);
}

TimerInfo TimerService::RegisterNewTimer(int identifier, TimeSpan cooldown) {
    const TimerInfo info{identifier, cooldown,
                         _networkService.HasServerTime() ? _networkService.ServerTime() : DateTime::MaxValue()};
    _timers.RegisterTimer(info.ToData());
    return info;
}

std::vector<Timer> TimerService::GetAllTimers() {
    std::vector<Timer> timers;
    // TryGetTimerFor may remove and register timers during this walk, so it must not run over the
    // live collection.
    for (const auto& [identifier, data] : OrderedMap(_timers.Timers())) {
        if (const std::optional<Timer> timer = TryGetTimerFor(identifier)) {
            timers.push_back(*timer);
        }
    }
    return timers;
}

void TimerService::CleanUpExpiredTimers() {
    if (!_networkService.HasServerTime()) {
        return;
    }
    constexpr TimeSpan Slack = net::ServerTimeWindow::ClockSlack;
    const DateTime now = _networkService.ServerTime();
    std::vector<int> healed;
    for (const auto& [identifier, data] : OrderedMap(_timers.Timers())) {
        TimerInfo info = TimerInfo::From(data);
        if (info.IsExpired(now)) {
            _timers.RemoveTimer(identifier);
        } else if (info.IsValid() && info.ServerTime > now + Slack) {
            // Started at a server time that was wrong: it runs its cooldown from now, which ends no sooner than the
            // right time would have, or it would end only that much later.
            _timers.RemoveTimer(identifier);
            // With now at 10:00, a one-hour timer stamped 13:00 would have ended at 14:00; it now
            // ends at 11:00. The new stamp is no longer ahead, so the next sweep leaves it alone.
            info.ServerTime = now;
            _timers.RegisterTimer(info.ToData());
            healed.push_back(identifier);
        }
    }
    if (!healed.empty()) {
        ReportStampRepair(now, fmt::format("the timers {} had started after it, and each runs its cooldown from it",
                                           fmt::join(healed, ", ")));
    }
}

} // namespace kestrel::profile
