/*
 * Gathers a run's figures in the shared `RunData` and then carries them into the profile.
 * `RunDataSystem` seeds the data and copies the stats over while no player is dying; `XPSystem`
 * fills the XP of the stats, which reaches `RunData` through that copy. `FixedXpFirstRunSystem`
 * writes to `RunData` directly, so a later copy would overwrite its value.
 * `RunDataUpdateAndPersistProfileSystem` reads the result in its `Init`, and so needs the figures
 * to be final by then.
 */
#include "run/score/RunDataSystems.h"

#include "analytics/events/GameEvents.h"
#include "engine/base/Runtime.h"
#include "engine/render/QualitySettings.h"
#include "gamedata/GamedataService.h"
#include "profile/ProfileService.h"
#include "profile/level/PlayerLevelService.h"
#include "run/flow/GameIntent.h"
#include "run/pickups/PowerUps.h"
#include "run/player/MovementHelper.h"
#include "run/quality/Quality.h"
#include "run/score/ScoreComponents.h"
#include "run/track/generator/GeneratorHelper.h"
#include "trials/ITrialsService.h"

namespace kestrel::run {

namespace {

void CopyStats(const RunStatsComponent& stats, RunData& run) {
    run.Score = FloorToInt(stats.Score);
    run.XP = stats.XP;
    run.Multiplier = stats.Multiplier();
    // Has to come before `Coins` is copied, as it compares the new count with the last one. Going
    // from 7 to 8 sets the flag; the next copy, 8 against 8, clears it.
    run.CoinPickedUp = stats.Coins != run.Coins;
    run.Coins = stats.Coins;
    run.Keys = stats.Keys;
    run.SecretStars = stats.SecretStars;
    run.Stompables = stats.Stompables;
    run.CoinBags = stats.CoinBags;
    run.BoardTokens = stats.BoardTokens;
    run.SteamVents = stats.SteamVents;
    // The table pairs the two counters of a power-up by member pointer, so a new entry is copied
    // without a change here.
    for (const PowerUp& powerUp : PowerUps()) {
        run.*powerUp.RunCount = stats.*powerUp.Stat;
    }
}

void PostGameFinish(const RunData& run, int finishedRuns) {
    const std::string quality = Quality::NameFromLevel(PerGame<QualitySettings>().Level(), "unknown");
    analytics::AnalyticsPostEventHelper::PostGameFinishEvent(analytics::GameFinishParameters()
                                                                 .SetRevives(run.ReviveTotal())
                                                                 .SetGameNo(finishedRuns)
                                                                 .SetScore(run.Score)
                                                                 .SetActiveFeatures(std::vector<std::string>())
                                                                 .SetLocation("")
                                                                 .SetQualityLvl(quality)
                                                                 .SetAvgFps(RoundToInt(run.MeanFPS))
                                                                 .SetFps01percLow(run.Low1PercentFPS)
                                                                 .SetFps001percLow(run.Low01PercentFPS)
                                                                 .SetGameTime(RoundToInt(run.Time)));
}

} // namespace

void RunDataSystem::Init(EcsSystems&) {
    const auto& progression = _shared->Profile->ProgressionProfile();
    const GameIntent& intent = World().FirstComponentOrFallback<GameIntent>();
    RunData& run = _shared->Run;
    // Starts from the profile's totals, to which the run's own bounces are added: 40 in the
    // profile and 3 in the run make 43, so the value is not the run's count alone.
    run.BouncedTimes = progression.BouncedTimes();
    run.StompedTimes = progression.StompedTimes();
    run.LastMaxScore = progression.CurrentCharacterHighscore();
    run.ScoreRunMultiplier = _config->ScoreRunMultiplier * static_cast<float>(progression.GlobalRunBonus());
    run.GameMode = intent.Mode;
    run.Rider = intent.Rider;
    run.TrialId = intent.Trials.Id;
    run.CurrentDistrict = GeneratorHelper(World()).ActiveChunkDistrict();
}

void RunDataSystem::Run(EcsSystems&) {
    // Time, stats and speed stand still while a player is dying, so waiting for a revive adds
    // nothing to the time or to the XP worked out from it.
    if (!World().Filter<Player, Dying>().Empty()) {
        return;
    }
    RunData& run = _shared->Run;
    for (const Entity entity : World().Filter<RunStatsComponent>()) {
        if (_shared->Events.Last<ReviveEvent>()) {
            // `RunTime` starts again at a revive while `Time` goes on: 60 s, a revive and 10 s
            // more give 10 and 70.
            run.RunTime = 0;
        }
        run.Time += _shared->Time.Delta;
        run.RunTime += _shared->Time.Delta;
        CopyStats(World().Get<RunStatsComponent>(entity), run);
        run.Speed = PlayerHelper::GetPlayerSpeed(World()).value_or(Speed{}).Actual;
    }
}

void XPSystem::Run(EcsSystems& systems) {
    for (const Entity entity : World().Filter<RunStatsComponent>()) {
        // Worked out anew from the total time, so that fractions are not lost frame by frame: 70 s
        // at 1.5 give 105.
        World().Get<RunStatsComponent>(entity).XP =
            FloorToInt(systems.Shared<SharedData>().Run.Time * _config->ScoreXPMultiplier);
    }
}

void FixedXpFirstRunSystem::Run(EcsSystems& systems) {
    if (_profileService.PlayerProfile().ProgressionProfile().Runs() == 0) {
        // The first run earns the first level plus a spill-over, whatever its length: 100 and 20
        // give 120. The sum saturates instead of overflowing.
        const int firstLevel = _gamedataService.Collection()->LevelProgression.LevelSteps.at(0).XPRequired;
        systems.Shared<SharedData>().Run.XP = SaturatingSum(firstLevel, _config->FirstRunSpillOver);
    }
}

void RunDataUpdateAndPersistProfileSystem::Init(EcsSystems& systems) {
    const RunData& run = systems.Shared<SharedData>().Run;
    auto& progression = _profileService.PlayerProfile().ProgressionProfile();
    const GameIntent intent = World().FirstComponentOrFallback<GameIntent>();
    const GameMode mode = intent.Mode;
    // A mode other than these two leaves the progression alone here, but its history entry, XP and
    // analytics event still follow. Trial progress is added to, so handling the same run twice
    // would count its score twice.
    if (mode == GameMode::TrialRun) {
        progression.UpdateFromTrialRun(run);
        // Progress is the sum of the scores of all the trial's runs.
        _trials.SetProgress(intent.Trials.Id, SaturatingSum(_trials.GetProgress(intent.Trials.Id), run.Score));
    } else if (mode == GameMode::InfiniteRun) {
        progression.UpdateFromRun(run, true);
    }

    const EcsSingleton<RunDataHistory> history(World());
    (history.TryGet() ? history.Get() : history.Set({})).AddEntry(run);

    _levelService.AddXp(run.XP, profile::XpSource::Game);
    // Comes after the changes to progression and XP, so that one write can take in what they left
    // dirty.
    _profileService.WriteIfDirty();
    PostGameFinish(run, progression.Runs());
}

} // namespace kestrel::run
