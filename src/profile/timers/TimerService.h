#pragma once

#include "core/container/DiContainer.h"
#include "net/connection/NetworkService.h"
#include "profile/PlayerProfile.h"

namespace kestrel::profile {

/// A running cooldown, measured against the servers' time and never the device's.
class Timer {
public:
    Timer(const net::INetworkService& networkService, DateTime endDateTime, int identifier)
        : Identifier(identifier), _networkService(&networkService), _endDateTime(endDateTime) {}

    int Identifier;

    /// The largest span while there is no server time; negative once the end has passed.
    [[nodiscard]] TimeSpan RemainingTime() const;
    /// "2h 5m", "59m", "45s". Whole days are not shown.
    [[nodiscard]] std::string ToString() const;

private:
    const net::INetworkService* _networkService;
    DateTime _endDateTime;
};

/// Cooldowns by identifier, kept in the profile. One that is registered offline starts at the first lookup online.
class ITimerService {
public:
    virtual ~ITimerService() = default;
    virtual std::optional<Timer> TryGetTimerFor(int identifier) = 0;
    /// An identifier that has a timer keeps it; to restart one, remove it first.
    virtual TimerInfo RegisterNewTimer(int identifier, TimeSpan cooldown) = 0;
    /// Nothing when the identifier has no timer.
    virtual void RemoveTimer(int identifier) = 0;
    virtual std::vector<Timer> GetAllTimers() = 0;
    virtual void CleanUpExpiredTimers() = 0;
};

class TimerService final : public ITimerService {
public:
    using Dependencies = Needs<net::NetworkService&, PlayerProfile&>;
    TimerService(const net::INetworkService& networkService, PlayerProfile& playerProfile);

    std::optional<Timer> TryGetTimerFor(int identifier) override;
    TimerInfo RegisterNewTimer(int identifier, TimeSpan cooldown) override;
    void RemoveTimer(int identifier) override { _timers.RemoveTimer(identifier); }
    std::vector<Timer> GetAllTimers() override;
    void CleanUpExpiredTimers() override;

private:
    const net::INetworkService& _networkService;
    PlayerTimersProfile& _timers;
};

} // namespace kestrel::profile
