/*
 * Turns the game data's trial schedules into absolute start and end times, and keeps the player's
 * stored trials and their timers in step with them. The constructor builds the schedules;
 * ScheduleTrials then works against the server's time, dropping trials that have run out, seeing
 * to the introduction trial and adding those whose window is open. A trial's id ties together its
 * schedule, its stored data and, through a hash, its timer. `_scheduleAt` holds positions in
 * `_schedules`, so the two must change together.
 */
#include "trials/TrialScheduler.h"

#include "core/util/TimeFormatHelper.h"
#include "economy/shop/ShopCatalogue.h"
#include "gamedata/Queries.h"
#include "net/connection/ServerTimeWindow.h"
#include "profile/timers/ServerStamps.h"

#include <algorithm>

namespace kestrel::trials {

std::optional<DateTime> TryParseTrialDate(std::string_view text) {
    return gamedata::TrialExtensions::TryParseStartDate(text);
}

std::int32_t TrialTimerId(std::string_view trialId) {
    return economy::TextHash(trialId);
}

TrialScheduler::TrialScheduler(ITrialStorage& storage, const net::INetworkService& network,
                               profile::ITimerService& timers, const gamedata::TrialCollection& gameData,
                               const TrialSetConfig& config, core::Log log)
    : _storage(storage),
      _network(network),
      _timers(timers),
      _log(std::move(log)),
      _introductionGameData(gameData.IntroductionTrial) {
    for (const TrialConfig& entry : config.Configurations) {
        _configs.insert_or_assign(entry.TypeTag, entry);
    }
    for (const gamedata::TrialGameData& entry : gameData.Trials) {
        _gameDatas.insert_or_assign(entry.TypeTag, entry);
    }
    // Set before the schedules are built, because each EndDate includes it; text that cannot be
    // parsed counts as no delay.
    _claimDelay = core::TimeFormatHelper::TryParseTimeSpan(gameData.ClaimDelay).value_or(TimeSpan());
    for (const gamedata::TrialSchedule& schedule : gameData.Schedules) {
        CreateTrialScheduleRunTime(schedule);
    }
    TryBuildIntroductionSchedule();
}

std::optional<TrialScheduleRunTime>
TrialScheduler::TryCreateTrialScheduleRunTime(const gamedata::TrialSchedule& schedule) const {
    const std::optional<DateTime> start = TryParseTrialDate(schedule.StartDate);
    const std::optional<TimeSpan> duration = core::TimeFormatHelper::TryParseTimeSpan(schedule.Duration);
    if (!start || !duration) {
        _log.ErrorFormat("Invalid Trial Schedule: {0}", schedule.TypeTag.Id());
        return std::nullopt;
    }
    // EndDate closes the claim period, not play: a start on 1 May with a duration of 7 days and a
    // claim delay of 1 day plays until 8 May and ends on 9 May.
    return TrialScheduleRunTime{gamedata::TrialExtensions::GetId(schedule), schedule.TypeTag, *start,
                                *start + *duration + _claimDelay};
}

void TrialScheduler::CreateTrialScheduleRunTime(const gamedata::TrialSchedule& schedule) {
    const std::optional<TrialScheduleRunTime> runTime = TryCreateTrialScheduleRunTime(schedule);
    if (!runTime) {
        return;
    }
    // A known id keeps its place and only its content is replaced: ids A, B, A leave A at 0, with
    // the third entry's times, and B at 1. For a new id, the size before the push is the index it
    // gets.
    const auto [at, added] = _scheduleAt.try_emplace(runTime->Id, _schedules.size());
    if (added) {
        _schedules.push_back(*runTime);
    } else {
        _schedules[at->second] = *runTime;
    }
}

bool TrialScheduler::TryBuildIntroductionSchedule() {
    gamedata::TrialSchedule schedule = _introductionGameData;
    // Written without the device's language, so that the text, and with it the trial's id, never changes.
    schedule.StartDate = _storage.GetIntroductionTrialStartDate().ToString(IntroductionStartPattern);
    const std::optional<TrialScheduleRunTime> runTime = TryCreateTrialScheduleRunTime(schedule);
    if (!runTime) {
        return false;
    }
    // Assigned only after a successful build, so a failure leaves the previous introduction
    // schedule in place. It also goes into the common list, where ClearExpiredTrials looks it up
    // by id.
    _introductionTrialSchedule = *runTime;
    CreateTrialScheduleRunTime(schedule);
    return true;
}

bool TrialScheduler::ScheduleTrials() {
    // Without the server's time there is no "now" to schedule against: the minimum date would become the start.
    if (!_network.IsOnline() || !_network.HasServerTime()) {
        return false;
    }
    // The order matters: an introduction trial dropped here for want of a timer can be given back
    // by the next call. With |= that call runs even when something was already removed.
    bool hasAnyUpdate = ClearExpiredTrials();
    hasAnyUpdate |= TryScheduleIntroductionTrial();
    const DateTime now = _network.ServerTime();
    const bool introductionActive = _introductionTrialSchedule.EndDate > now;
    for (const TrialScheduleRunTime& schedule : std::vector(_schedules)) {
        // While the introduction trial lasts, its claim period included, no schedule of the same
        // type is added beside it. Both ends of a window count as open, and a trial already stored
        // is left alone so that its data is not replaced by a fresh record.
        if ((introductionActive && schedule.TypeTag == _introductionTrialSchedule.TypeTag) ||
            now < schedule.StartDate || now > schedule.EndDate || _storage.TryGetTrialData(schedule.Id) ||
            !_gameDatas.contains(schedule.TypeTag)) {
            continue;
        }
        hasAnyUpdate = true;
        AddTrialToProfile(schedule);
    }
    return hasAnyUpdate;
}

bool TrialScheduler::ClearExpiredTrials() {
    bool removed = false;
    const DateTime now = _network.ServerTime();
    // The storage returns a vector by value, so removing trials in the loop does not disturb the
    // iteration.
    for (const profile::TrialData& data : _storage.GetTrialDatas()) {
        const std::string id = data.Id.value_or("");
        const auto at = _scheduleAt.find(id);
        const std::optional<profile::Timer> timer =
            at == _scheduleAt.end() ? std::nullopt : _timers.TryGetTimerFor(TrialTimerId(id));
        if (timer) {
            // A corrected timer does not count as a change, since the set of stored trials stays
            // the same.
            KeepTimerToSchedule(_schedules[at->second], *timer, now);
            continue;
        }
        _storage.RemoveTrial(id);
        removed = true;
    }
    return removed;
}

void TrialScheduler::KeepTimerToSchedule(const TrialScheduleRunTime& schedule, const profile::Timer& timer,
                                         DateTime now) {
    // A timer that a wrong server time started, and that was put right since, ends elsewhere than its schedule.
    const DateTime end = now + timer.RemainingTime();
    // Both differences are checked because the timer may end on either side of the schedule's end.
    // Were the slack 5 minutes, a timer 3 minutes early or late would stay and one 8 minutes off
    // would be replaced.
    if (end - schedule.EndDate <= net::ServerTimeWindow::ClockSlack &&
        schedule.EndDate - end <= net::ServerTimeWindow::ClockSlack) {
        return;
    }
    profile::ReportStampRepair(now, fmt::format("the timer of the trial {} ended at {}, and it ends with its schedule "
                                                "at {}",
                                                schedule.Id, end.ToString(), schedule.EndDate.ToString()));
    _timers.RemoveTimer(timer.Identifier);
    _timers.RegisterNewTimer(timer.Identifier, schedule.EndDate - now);
}

void TrialScheduler::ForgetSchedule(const std::string& id) {
    const auto at = _scheduleAt.find(id);
    if (at == _scheduleAt.end()) {
        return;
    }
    // Erasing moves every later schedule down by one, so the index is rebuilt: when A leaves A, B,
    // C, then C moves to 1, while the old index would still say 2, past the end. The position is
    // read before the clear, which invalidates `at`.
    _schedules.erase(_schedules.begin() + static_cast<std::ptrdiff_t>(at->second));
    _scheduleAt.clear();
    for (std::size_t index = 0; index < _schedules.size(); ++index) {
        _scheduleAt.emplace(_schedules[index].Id, index);
    }
}

// Handles three states of the stored start date: too far in the future, already set, and not set,
// which is the minimum date.
bool TrialScheduler::TryScheduleIntroductionTrial() {
    const DateTime start = _storage.GetIntroductionTrialStartDate();
    const DateTime now = _network.ServerTime();
    if (start != DateTime::MinValue() && start > now + net::ServerTimeWindow::ClockSlack) {
        // Given at a server time that was wrong, it would begin only then: it begins now, and keeps whatever the
        // player has made of it under its old name.
        const TrialScheduleRunTime wrong = _introductionTrialSchedule;
        // Read before the removal below, as this copy is what carries the progress over.
        const std::optional<profile::TrialData> kept = _storage.TryGetTrialData(wrong.Id);
        _storage.RemoveTrial(wrong.Id);
        _timers.RemoveTimer(TrialTimerId(wrong.Id));
        // Were the wrong schedule left in the list, ScheduleTrials could hand it out as a further
        // trial once its date came.
        ForgetSchedule(wrong.Id);
        // Stored first, because the rebuild reads the start date back from the storage.
        _storage.SetIntroductionTrialStartDate(now);
        if (!TryBuildIntroductionSchedule()) {
            return true;
        }
        profile::ReportStampRepair(
            now, fmt::format("the introduction trial was to start at {0}, and it starts at {1}{2}", start.ToString(),
                             now.ToString(), kept ? ", with its progress and tickets kept" : std::string()));
        if (kept) {
            // Only the id changes. It depends on the start's text, so a new start brings a new id
            // and, through its hash, a new timer key.
            profile::TrialData moved = *kept;
            moved.Id = _introductionTrialSchedule.Id;
            _storage.AddNewTrial(moved);
            _timers.RegisterNewTimer(TrialTimerId(_introductionTrialSchedule.Id),
                                     _introductionTrialSchedule.EndDate - now);
        } else {
            AddTrialToProfile(_introductionTrialSchedule);
        }
        return true;
    }
    if (start != DateTime::MinValue()) {
        // Dropped while it runs, when a wrong server time ended its timer: it comes back for the rest of its time.
        if (_introductionTrialSchedule.StartDate <= now && now < _introductionTrialSchedule.EndDate &&
            !_storage.TryGetTrialData(_introductionTrialSchedule.Id)) {
            profile::ReportStampRepair(now, fmt::format("the introduction trial {} was missing while it runs, and it "
                                                        "is given again",
                                                        _introductionTrialSchedule.Id));
            AddTrialToProfile(_introductionTrialSchedule);
            return true;
        }
        return false;
    }
    _storage.SetIntroductionTrialStartDate(now);
    if (!TryBuildIntroductionSchedule()) {
        return false;
    }
    AddTrialToProfile(_introductionTrialSchedule);
    return true;
}

// Stores a fresh trial with only its id and type filled in. The timer gets what is left of the
// schedule: a trial that ends on 9 May and is added on 6 May runs for 3 days.
void TrialScheduler::AddTrialToProfile(const TrialScheduleRunTime& schedule) {
    profile::TrialData data;
    data.Id = schedule.Id;
    data.TypeTag = schedule.TypeTag;
    _storage.AddNewTrial(data);
    _timers.RegisterNewTimer(TrialTimerId(schedule.Id), schedule.EndDate - _network.ServerTime());
}

std::vector<Trial> TrialScheduler::SelectAvailableTrials() const {
    std::vector<Trial> trials;
    for (const profile::TrialData& data : _storage.GetTrialDatas()) {
        const auto config = _configs.find(data.TypeTag);
        if (config == _configs.end()) {
            _log.WarningFormat("Missing Config for trial {0}", data.TypeTag.Id());
            continue;
        }
        const auto gameData = _gameDatas.find(data.TypeTag);
        if (gameData == _gameDatas.end()) {
            _log.WarningFormat("Missing GameData for trial {0}", data.TypeTag.Id());
            continue;
        }
        // The trials document may come from the server while the ticket defaults are the device's own.
        if (config->second.DefaultTicketAmounts.size() < gameData->second.Riders.size()) {
            _log.WarningFormat("Missing ticket defaults for trial {0}", data.TypeTag.Id());
            continue;
        }
        trials.push_back(Trial::Create(gameData->second, config->second, data));
    }
    return trials;
}

std::optional<TimeSpan> TrialScheduler::TryGetTrialTimeSpan(std::int32_t timerId) {
    const std::optional<profile::Timer> timer = _timers.TryGetTimerFor(timerId);
    if (!timer) {
        return std::nullopt;
    }
    // The timer runs to the end of the claim period: with a delay of 1 day, 3 days remaining give
    // 2 days of play, while 12 hours remaining would give minus 12 hours and are raised to zero.
    return std::max(timer->RemainingTime() - _claimDelay, TimeSpan());
}

std::vector<TrialScheduleRunTime> TrialScheduler::Schedules() const {
    return _schedules;
}

} // namespace kestrel::trials
