/*
 * Brings the player into a run. An entry first prepares a GameIntent with its schedulers;
 * EnterGameModeAsync then covers the screen, publishes the intent and uncovers the screen once the
 * intent is reported ready. The void entries let their task go and have LogFailureOf report an
 * error, while the Async ones leave errors to the caller. Endless runs may take a debug track;
 * trials and the testlab use a sequential one.
 */
#include "run/flow/GameModeService.h"

#include "core/features/DebugSettings.h"
#include "economy/riders/RiderService.h"
#include "run/flow/SharedData.h"
#include "ui/library/UITransition.h"

namespace kestrel::run {

namespace {

// An unset asset gives an empty name, so an error message can be built even when the asset is what
// is missing.
std::string NameOf(const Asset* asset) {
    return asset ? asset->AssetName() : std::string();
}

} // namespace

// `_randomizer` must be declared before `_context`: members are initialised in that order, and
// `_context` dereferences the member, as the parameter has been moved from by then.
GameModeService::GameModeService(Log logger, EcsWorld& world, std::shared_ptr<IRandomizer> randomizer,
                                 economy::IRiderService& riderService, net::IRemoteContentService& remoteContentService,
                                 profile::IProfileService& profileService,
                                 std::shared_ptr<ISchedulersProvider> schedulers,
                                 std::shared_ptr<PlayerMovementConfig> movement,
                                 std::shared_ptr<PickupSpawnConfig> pickups,
                                 std::shared_ptr<ui::UITransition> transition, const SharedData* shared)
    : _logger(std::move(logger)),
      _randomizer(std::move(randomizer)),
      _riderService(riderService),
      _context{*_randomizer, remoteContentService, profileService},
      _schedulers(std::move(schedulers)),
      _movement(std::move(movement)),
      _pickups(std::move(pickups)),
      _transition(std::move(transition)),
      _intent(world),
      _shared(shared) {}

void GameModeService::EnterInfiniteGameMode() {
    // Preparing happens inside the coroutine, so schedulers that cannot be built also end as the
    // task's error and get logged.
    LogFailureOf(EnterInfiniteGameModeAsync(), "game mode " + EnumName(GameMode::InfiniteRun)).Forget();
}

Task<> GameModeService::EnterInfiniteGameModeAsync() {
    std::optional<GameIntent> intent = TryPrepareInfiniteDebugGameIntent();
    co_await EnterGameModeAsync(intent ? std::move(*intent) : PrepareInfiniteDefaultGameIntent());
}

void GameModeService::EnterFiniteGameMode(FiniteGameModeSettings settings) {
    LogFailureOf(EnterFiniteGameModeAsync(std::move(settings)), "game mode " + EnumName(GameMode::TrialRun)).Forget();
}

Task<> GameModeService::EnterFiniteGameModeAsync(FiniteGameModeSettings settings) {
    co_await EnterGameModeAsync(PrepareFiniteGameMode(std::move(settings)));
}

// This neither publishes the intent nor touches the screen, so a caller can keep the result and
// pass it to EnterPreparedGameMode later. A track that cannot be built throws straight from this
// call. The rules keep their defaults, without revive or guard catch.
GameIntent GameModeService::PrepareFiniteGameMode(FiniteGameModeSettings settings) {
    GameIntent intent = PrepareSequentialIntent(GameMode::TrialRun, settings.Rider,
                                                {settings.District, settings.Chunkset}, *_randomizer);
    intent.Trials = {settings.TrialId, settings.TrialNameIdentifier};
    return intent;
}

void GameModeService::EnterPreparedGameMode(GameIntent intent) {
    // The mode is taken out first, since the order in which arguments are evaluated is unspecified
    // and the other argument moves the intent away.
    const GameMode mode = intent.Mode;
    LogFailureOf(EnterGameModeAsync(std::move(intent)), "game mode " + EnumName(mode)).Forget();
}

void GameModeService::EnterTestlabGameMode(TestlabGameModeSettings settings) {
    LogFailureOf(EnterTestlabGameModeAsync(std::move(settings)), "testlab game mode").Forget();
}

Task<> GameModeService::EnterTestlabGameModeAsync(TestlabGameModeSettings settings) {
    // The testlab draws from a randomizer of its own, so the shared one is neither used nor
    // advanced here.
    DeterministicRandomizer seeded(settings.Seed);
    co_await EnterGameModeAsync(
        PrepareSequentialIntent(GameMode::Testlab, settings.Rider, {settings.District, settings.Chunkset}, seeded));
}

GameIntent GameModeService::PrepareInfiniteDefaultGameIntent() {
    const auto schedulers = _schedulers->TryBuildInfiniteScheduler(_context);
    // There is nothing further to fall back on, so this throws where the debug variant returns
    // nothing.
    if (!schedulers) {
        throw Exception("Failed building the default scheduler");
    }
    GameIntent intent = MakeIntent(GameMode::InfiniteRun, _riderService.GetSelectedRider(), *schedulers);
    intent.Rules = {.AllowRevive = true, .ShowGuardCatch = true};
    return intent;
}

std::optional<GameIntent> GameModeService::TryPrepareInfiniteDebugGameIntent() {
    const DebugSettings* debug = _shared ? _shared->Debug.get() : nullptr;
    if (!debug || !debug->SchedulingOverrideEnable) {
        return std::nullopt;
    }
    SchedulerDebugParameters parameters{debug->SchedulingSeed.value_or(""), debug->SchedulerID.value_or("")};
    if (debug->SchedulerDistricts) {
        parameters.Districts.assign(debug->SchedulerDistricts->begin(), debug->SchedulerDistricts->end());
    }
    const auto schedulers = _schedulers->TryBuildDebugScheduler(_context, parameters);
    // A failed override costs only a warning, as the caller takes the empty result like an
    // override that is off.
    if (!schedulers) {
        _logger.Warning("[GameModeService] the scheduling override \"" + parameters.SchedulerID +
                        "\" cannot be built; the default scheduler lays the track");
        return std::nullopt;
    }
    GameIntent intent = MakeIntent(GameMode::InfiniteRun, _riderService.GetSelectedRider(), *schedulers);
    // These match the rules of the default intent, so the override changes the track but not how
    // the run is played.
    intent.Rules = {.AllowRevive = true, .ShowGuardCatch = true};
    return intent;
}

GameIntent GameModeService::PrepareSequentialIntent(GameMode mode, DataTag rider,
                                                    const SchedulerSequentialParameters& track, IRandomizer& seeds) {
    // The context is rebuilt with the given randomizer in place of the shared one; the other two
    // services stay the same.
    const auto schedulers =
        _schedulers->TryBuildSequentialScheduler({seeds, _context.RemoteContent, _context.Profile}, track);
    if (!schedulers) {
        throw Exception("Failed building sequential scheduler: district=" + NameOf(track.District.get()) +
                        ", chunkset=" + NameOf(track.Chunkset.get()));
    }
    return MakeIntent(mode, rider, *schedulers);
}

GameIntent GameModeService::MakeIntent(GameMode mode, DataTag rider, const RunSchedulers& schedulers) const {
    // The values go by position into Mode, Scheduler, Environment, Movement, Pickups and Rider, so
    // reordering the fields of GameIntent breaks this line. Rules, Trials and State take their
    // defaults, which means that each readiness flag starts out false.
    return {mode, schedulers.Scheduler, schedulers.Environment, _movement, _pickups, rider};
}

Task<> GameModeService::EnterGameModeAsync(GameIntent configIntent) {
    // The screen is covered before the intent is replaced, so the preparation that this sets off
    // stays out of sight.
    co_await _transition->WipeInAsync();
    _intent.Set(std::move(configIntent));
    // Rider, scheduler and level must all have reported; a single missing flag keeps the screen
    // covered.
    while (!_intent.Get().Ready()) {
        co_await Yield();
    }
    // One more turn lets systems that watch for readiness, such as
    // ChangeStateOnReadyForPlaySystem, act before the screen opens.
    co_await Yield();
    co_await _transition->WipeOutAsync();
}

// Both parameters are taken by value because the callers forget this task at once, and its frame
// must own them until the entry ends.
Task<> GameModeService::LogFailureOf(Task<> entry, std::string what) {
    // This waits for the end without throwing, so that the error can be read from the task below.
    co_await entry.Done();
    if (const std::exception_ptr error = entry.Error()) {
        _logger.Error("[GameModeService] failed entering " + what);
        _logger.Exception(error);
        // The player stays where they were, and must see it.
        _transition->WipeOut();
    }
}

} // namespace kestrel::run
