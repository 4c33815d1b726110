/*
 * Stores the player's timers by identifier and reads them as typed dates and spans. TimerInfo
 * converts the stored tick counts and answers when a timer ends; PlayerTimersProfile adds, finds
 * and removes the stored entries.
 */
#pragma once

#include "profile/parts/ProfilePart.h"

namespace kestrel::profile {

struct TimerInfo {
    int Identifier = 0;
    TimeSpan Cooldown;
    DateTime ServerTime; ///< When it started; the largest date for a timer that still waits for server time.

    // TimerData lists the start before the cooldown and TimerInfo the other way round, so the
    // positional lists here and in ToData must each swap them.
    [[nodiscard]] static TimerInfo From(const TimerData& data) {
        return {data.Identifier, TimeSpan(data.CooldownAsTicks), DateTime(data.ServerTimeAsTicks)};
    }
    [[nodiscard]] TimerData ToData() const { return {Identifier, ServerTime.Ticks(), Cooldown.Ticks()}; }
    [[nodiscard]] bool IsValid() const { return ServerTime != DateTime::MaxValue(); }
    [[nodiscard]] DateTime EndDateTime() const { return IsValid() ? ServerTime + Cooldown : DateTime::MaxValue(); }
    // The comparison is strict: a timer started at 12:00:00 with a cooldown of 30 s is not yet
    // expired at exactly 12:00:30. One that waits for server time never expires.
    [[nodiscard]] bool IsExpired(DateTime now) const { return IsValid() && EndDateTime() < now; }
};

class PlayerTimersProfile : public ProfilePart<TimersProfile> {
public:
    using ProfilePart::ProfilePart;

    // Makes an absent map without marking the part changed, even though the method is const.
    [[nodiscard]] const OrderedMap<int, TimerData>& Timers() const { return Present(_record.Timers); }
    [[nodiscard]] std::optional<TimerInfo> TryGetTimerInfoFor(int identifier) const {
        const TimerData* data = Timers().Find(identifier);
        return data ? std::optional(TimerInfo::From(*data)) : std::nullopt;
    }
    /// Changes nothing when the identifier has a timer already.
    void RegisterTimer(const TimerData& data) {
        if (!Timers().contains(data.Identifier)) {
            // The test above went through Timers(), which made the map if it was absent, so it can
            // be dereferenced here.
            Change().Timers->Append(data.Identifier, data);
        }
    }
    void RemoveTimer(int identifier) { Present(Change().Timers).erase(identifier); }
};

} // namespace kestrel::profile
