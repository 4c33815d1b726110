#include "profile/timers/ServerStamps.h"

#include "profile/parts/PlayerTimersProfile.h"

#include <algorithm>

namespace kestrel::profile {

DateTime LatestServerStamp(const Profile& profile) {
    DateTime latest = profile.IntroductionTrialStartDate;
    if (profile.DailyMissionLastResetTimeStamp > 0) {
        latest = std::max(latest, DateTime::FromUnixSeconds(profile.DailyMissionLastResetTimeStamp));
    }
    if (profile.Timers) {
        for (const auto& [identifier, data] : *profile.Timers) {
            const TimerInfo info = TimerInfo::From(data);
            if (info.IsValid()) {
                latest = std::max(latest, info.ServerTime);
            }
        }
    }
    return latest.WithKind(DateTimeKind::Utc);
}

} // namespace kestrel::profile
