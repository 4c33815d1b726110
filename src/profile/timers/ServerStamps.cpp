#include "profile/timers/ServerStamps.h"

#include "core/logging/Logs.h"
#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "engine/base/Strings.h"
#include "engine/tasks/TaskScheduler.h"
#include "profile/parts/PlayerTimersProfile.h"

#include <algorithm>

#include <fmt/ranges.h>

namespace kestrel::profile {
namespace {

void ReportStampRepairs(DateTime now, const std::vector<std::string>& repaired) {
    Logs::Game().WarningFormat("A wrong server time had left stamps ahead of the server's time {0}; they were put "
                               "right, and no progress was lost: {1}",
                               now.ToString(), fmt::format("{}", fmt::join(repaired, "; ")));
}

} // namespace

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
    // A season is named by the ticks of its start, and stored only once it has begun.
    if (const std::optional<std::int64_t> start =
            profile.SeasonPass.Id ? Strings::TryParseInt64(*profile.SeasonPass.Id) : std::nullopt;
        start && *start > 0 && *start <= DateTime::MaxValue().Ticks()) {
        latest = std::max(latest, DateTime(*start));
    }
    return latest.WithKind(DateTimeKind::Utc);
}

StampRepairs::StampRepairs() : _onQuit(PerGame<Application>().Quitting.Subscribe([this] { Tell(); })) {}

void StampRepairs::Report(DateTime now, std::string what) {
    _lastReport = RealSeconds();
    if (_repaired.empty()) {
        _now = now;
        TellWhenQuiet().Forget();
    }
    if (std::ranges::find(_repaired, what) == _repaired.end()) {
        _repaired.push_back(std::move(what));
    }
}

Task<> StampRepairs::TellWhenQuiet() {
    // The areas meet the server's time at different moments of the start: a timer as soon as it is asked for, the
    // daily missions when the game is online, the season pass when home shows it.
    while (true) {
        co_await Delay(TimeSpan::FromSeconds(QuietSeconds / 4));
        StampRepairs* repairs = FindPerGame<StampRepairs>();
        if (!repairs || repairs->_repaired.empty()) {
            co_return;
        }
        if (RealSeconds() - repairs->_lastReport >= QuietSeconds) {
            repairs->Tell();
            co_return;
        }
    }
}

void StampRepairs::Tell() {
    if (_repaired.empty()) {
        return;
    }
    ReportStampRepairs(_now, _repaired);
    _repaired.clear();
}

void ReportStampRepair(DateTime now, std::string what) {
    if (Runtime::Exists()) {
        PerGame<StampRepairs>().Report(now, std::move(what));
    } else {
        ReportStampRepairs(now, {std::move(what)});
    }
}

} // namespace kestrel::profile
