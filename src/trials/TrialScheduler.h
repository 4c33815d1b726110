#pragma once

#include "core/logging/Log.h"
#include "gamedata/records/Trials.h"
#include "net/connection/INetworkService.h"
#include "profile/timers/TimerService.h"
#include "trials/ITrialStorage.h"

#include <map>
#include <optional>
#include <unordered_map>

namespace kestrel::trials {

/// How the introduction trial's start is written into its id: the same text on every device, whatever its language.
inline constexpr std::string_view IntroductionStartPattern = "dd/MM/yyyy hh:mm tt";

/// Reads the dates of trial schedules, day first, and also the 12-hour form with "AM" or "PM" that the introduction
/// trial's start is written in.
[[nodiscard]] std::optional<DateTime> TryParseTrialDate(std::string_view text);

/// The timer of a trial is kept under this hash of its id, which must never change between runs.
[[nodiscard]] std::int32_t TrialTimerId(std::string_view trialId);

class ITrialScheduler {
public:
    virtual ~ITrialScheduler() = default;

    /// Brings the stored trials up to date with the schedules; true when one was added or removed. Nothing while
    /// offline or without the server's time.
    virtual bool ScheduleTrials() = 0;
    /// One per stored trial that has a configuration, game data and a ticket default for each rider.
    [[nodiscard]] virtual std::vector<Trial> SelectAvailableTrials() const = 0;
    virtual void CreateTrialScheduleRunTime(const gamedata::TrialSchedule& schedule) = 0;
    /// The time left to play, zero during the claim period; nothing when the trial has no timer.
    [[nodiscard]] virtual std::optional<TimeSpan> TryGetTrialTimeSpan(std::int32_t timerId) = 0;
    [[nodiscard]] virtual std::vector<TrialScheduleRunTime> Schedules() const = 0;
};

class TrialScheduler final : public ITrialScheduler {
public:
    TrialScheduler(ITrialStorage& storage, const net::INetworkService& network, profile::ITimerService& timers,
                   const gamedata::TrialCollection& gameData, const TrialSetConfig& config, core::Log log);

    bool ScheduleTrials() override;
    std::vector<Trial> SelectAvailableTrials() const override;
    void CreateTrialScheduleRunTime(const gamedata::TrialSchedule& schedule) override;
    std::optional<TimeSpan> TryGetTrialTimeSpan(std::int32_t timerId) override;
    std::vector<TrialScheduleRunTime> Schedules() const override;

    [[nodiscard]] const TrialScheduleRunTime& IntroductionSchedule() const { return _introductionTrialSchedule; }

private:
    [[nodiscard]] std::optional<TrialScheduleRunTime>
    TryCreateTrialScheduleRunTime(const gamedata::TrialSchedule& schedule) const;
    bool TryBuildIntroductionSchedule();
    /// Drops the trials whose timer has ended or that no schedule names, and holds each timer to its schedule's end.
    bool ClearExpiredTrials();
    void KeepTimerToSchedule(const TrialScheduleRunTime& schedule, const profile::Timer& timer, DateTime now);
    void ForgetSchedule(const std::string& id);
    bool TryScheduleIntroductionTrial();
    void AddTrialToProfile(const TrialScheduleRunTime& schedule);

    ITrialStorage& _storage;
    const net::INetworkService& _network;
    profile::ITimerService& _timers;
    core::Log _log;
    gamedata::TrialSchedule _introductionGameData;
    std::map<DataTag, TrialConfig> _configs;
    std::map<DataTag, gamedata::TrialGameData> _gameDatas;
    /// In the order in which the schedules were first built.
    std::vector<TrialScheduleRunTime> _schedules;
    /// Where each id stands in `_schedules`: the game data lists schedules by the thousand.
    std::unordered_map<std::string, std::size_t> _scheduleAt;
    TrialScheduleRunTime _introductionTrialSchedule;
    TimeSpan _claimDelay;
};

} // namespace kestrel::trials
