/*
 * Plays each kind of unattended test through one common course. A kind copies its settings into
 * locals and describes its differences in a Plan; Play applies them on top of the common test
 * options, builds and starts the systems, and polls their state until they reach Terminate.
 * Results pass through a writer on the run's results stream, and a failure of that stream fails
 * the scenario. Some kinds also supply a start-up tree, which has to bind the services that their
 * systems take from the container.
 */
#include "startup/testlab/Scenarios.h"

#include "core/features/DebugSettings.h"
#include "core/logging/Logs.h"
#include "debug/systems/DebugSpawnSystems.h"
#include "debug/testlab/MetricTestlabWriter.h"
#include "economy/districts/DistrictConfigs.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/QualitySettings.h"
#include "profile/PlayerProfile.h"
#include "run/boards/BoardReferencesConfig.h"
#include "run/effects/VfxThemeConfig.h"
#include "run/flow/FlowSystems.h"
#include "run/flow/GameSystems.h"
#include "run/flow/RunEvents.h"
#include "run/quality/Quality.h"
#include "run/revive/ReviveHelper.h"
#include "run/track/scheduling/SchedulerConfigs.h"
#include "standins/ads/StandInMediation.h"
#include "startup/Services.h"
#include "startup/steps/AccountSteps.h"
#include "startup/steps/AdServiceBootstrapper.h"
#include "startup/steps/ConsentBootstrappers.h"
#include "startup/steps/ContentSteps.h"
#include "startup/steps/GamedataSteps.h"
#include "startup/steps/PlatformBootstrappers.h"
#include "startup/steps/PlatformServiceSteps.h"
#include "startup/steps/PlayerBootstrappers.h"
#include "startup/steps/ShopBootstrapper.h"

namespace kestrel::startup {
namespace {

using run::GameState;

constexpr int TargetFramerate = 60;
// Play looks at the game's state only this often, so it reacts to a run-over or to the end up to
// about a tenth of a second late, plus the time until it is resumed.
constexpr TimeSpan PollInterval = TimeSpan::FromMilliseconds(100);
// Given to the network step of PlayAdScenario; the deadline below belongs to the update step of
// UiInteractionScenario.
constexpr TimeSpan ConnectionDeadline = TimeSpan::FromSeconds(3);
constexpr TimeSpan UpdateDeadline = TimeSpan::FromSeconds(10);
constexpr float SecondsPerEffect = 3;
/// A revive offer that no scenario system answers is turned down after this much real time.
constexpr float UnansweredReviveSeconds = 3;

/// How long the advert that stands in for the advert library's takes from its request to its reward, with a second
/// to spare; nothing when the game plays no such advert.
std::optional<float> SimulatedAdvertSeconds() {
    // A missing configuration is an ordinary case and not an error: the caller passes the empty
    // value on to the system that presses the advert.
    const std::string_view address = standins::StandInMediation::ConfigurationAddress;
    if (!PerGame<Assets>().Exists(address)) {
        return std::nullopt;
    }
    const auto config = PerGame<Assets>().Load<ads::EditorAdConfiguration>(address);
    const ads::RewardedAdRequestConfiguration& video = config->RewardedAdRequestConfig;
    // With a request wait of 2, an opening delay of 0.5 and a watch time of 5, this gives 2 + 0.5
    // + 5 + 1 = 8.5 seconds.
    return static_cast<float>(video.RequestWaitTime) + video.AdOpenDelay + static_cast<float>(video.WatchDuration) + 1;
}

/// How one kind differs from the common course.
struct Plan {
    std::string Label;
    std::string QualityLevel; ///< Empty: the level stays as it is.
    // Has to be set, because Play calls it without a check and calling an empty std::function
    // throws.
    std::function<void(GameSystemsBuilder&, ScenarioRun&)> Configure;
    // Takes precedence over EndAtRunOver when both are set, since Play tests it first.
    bool RestartAfterRunOver = false;
    bool EndAtRunOver = false;
    // When set, a cancelled token ends Play's wait itself by a cancellation. Otherwise Play goes
    // on polling until the game reaches Terminate or the results fail.
    bool PollWithToken = false;
};

// A name that is not a known level gives -1 and is passed over without a message, so a misspelt
// level in a scenario shows only by the missing log line.
void SetQuality(const Log& logger, const std::string& name) {
    const int level = run::Quality::LevelFromName(name, -1);
    if (level < 0) {
        return;
    }
    logger.Info("Setting quality level to: " + name);
    PerGame<QualitySettings>().SetLevel(level);
}

/// Builds the systems, hands them to the frame, and waits for `Terminate`. The document is closed as that state
/// begins, so that all the runs of one scenario share it.
Task<> Play(std::shared_ptr<ScenarioRun> run, Plan plan) {
    // Done before the systems are built, so that they start at the level that is to be measured.
    if (!plan.QualityLevel.empty()) {
        SetQuality(run->Logger, plan.QualityLevel);
    }
    // This one writer is shared by the testing systems, by the system that closes the document and
    // by the Dispose at the end of this method.
    const auto writer = std::make_shared<debug::MetricTestlabWriter>(run->Results);
    GameSystemsBuilder builder;
    builder.EnableAutomatedTesting = true;
    builder.TestingLabel = plan.Label;
    builder.TestingResults = writer;
    // Set for every kind, so that a cancelled token can also end the game from within by a change
    // to Terminate, whatever PollWithToken says.
    builder.TerminateRunOnCancel = run->Token;
    run->Services->Debug->ShowMetrics = true;
    builder.AdditiveSystems.AddToGameSystem(GameState::Terminate, std::make_shared<debug::CloseResultsSystem>(writer));
    // Comes after the common options, so a kind can override them, and before Build, so that its
    // settings are in place when the systems are made.
    plan.Configure(builder, *run);

    const std::shared_ptr<run::GameSystems> systems = builder.Build(*run->Container, run->Services, run->References);
    // Awaited before the runner starts, so that no frame meets systems that are not initialized.
    co_await systems->Initialize(GameState::None);
    const Ref<run::GameSystemsRunner> runner = run::GameSystemsRunner::Run(systems, Logs::Game());
    if (run->OnRunning) {
        run->OnRunning(runner);
    }

    // A default token is never cancelled, so the wait below then ends by its time alone.
    const CancellationToken token = plan.PollWithToken ? run->Token : CancellationToken();
    for (;;) {
        // Asked before the state, so that a failed document outranks a Terminate reached in the
        // same interval.
        if (run->Results->Failed()) {
            // The document is damaged, so the scenario has failed, however far it has come.
            throw IOException("The scenario's results could not be written");
        }
        const GameState state = systems->States.Current();
        if (state == GameState::Terminate) {
            break;
        }
        if (state == GameState::RunOver && plan.RestartAfterRunOver) {
            // Starts the next run of the same scenario: Cleanup leads to Home, and Home without
            // the main menu goes on to HomeToRun by itself. The systems and the writer stay the
            // same throughout.
            systems->Shared->Events.Push(run::StateChangeEvent{GameState::Cleanup});
        } else if (state == GameState::RunOver && plan.EndAtRunOver) {
            systems->Shared->Events.Push(run::StateChangeEvent{GameState::Terminate});
        }
        co_await Delay(PollInterval, token);
    }
    // The results can still fail after the last poll, up to and including this closing, so they
    // are asked once more before the scenario counts as passed.
    writer->Dispose();
    if (run->Results->Failed()) {
        throw IOException("The scenario's results could not be written");
    }
}

/// The three kinds that play endless runs start past the tutorial, on the district and scheduler that they name.
void PrepareEndlessRun(GameSystemsBuilder& builder, ScenarioRun& run, DataTag district, DataTag scheduler) {
    builder.EnableDebugging = false;
    builder.EnableInput = false;
    // Deaths have to be possible here: the kinds that use this either restart after a run-over or
    // try out the revive.
    builder.EnablePlayerDeath = true;
    builder.CollectMetrics = debug::TestingMetrics::Default;
    profile::PlayerProfile& profile = *run.Container->Resolve<profile::PlayerProfile>();
    // Unlocked too, or no endless run could be laid out on it.
    profile.DistrictProfile().SetDistrictUnlock(district, true);
    profile.DistrictProfile().SetDistrict(district);
    profile.DistrictProfile().SetScheduler(scheduler);
    auto& progression = profile.ProgressionProfile();
    // Raises the step but never lowers it. If revives are allowed from step 4, a profile at step 0
    // is set to 4 and one at step 7 stays at 7.
    progression.SetTutorialStep(
        std::max(progression.TutorialStep(), run.References.ReviveConfig->AllowReviveAfterTutorialStep));
    // Nobody is there to answer a revive offer, and without this system an offer could hold up the
    // run.
    builder.AdditiveSystems.AddToGameSystem(
        GameState::Run, std::make_shared<debug::DeclineReviveAfterSecondsSystem>(UnansweredReviveSeconds));
}

} // namespace

// The order of the mappings counts when two share a name. A mapping whose own scenario is not set
// gives null too, just like an unknown name.
std::shared_ptr<Scenario> ScenariosConfig::GetScenario(std::string_view name) const {
    const auto found = std::ranges::find(_mappings, name, &Mapping::Name);
    return found == _mappings.end() ? nullptr : found->Scenario;
}

// Plays one run after another until the time is up. The fields are copied into locals first, so
// that the lambda's [=] captures values and not the scenario object.
Task<> MultipleDeathsScenario::Run(std::shared_ptr<ScenarioRun> run) {
    const float duration = _durationInSeconds;
    const DataTag district = _districtTag;
    const DataTag scheduler = _schedulerTag;
    co_await Play(run, {.Label = AssetName(),
                        .QualityLevel = _qualityLevel,
                        .Configure =
                            [=](GameSystemsBuilder& builder, ScenarioRun& scenario) {
                                PrepareEndlessRun(builder, scenario, district, scheduler);
                                // Needed for the restart: without the menu, Home starts the next
                                // run without input.
                                builder.EnableMainMenu = false;
                                // Counted over all the runs, so that the scenario ends although nobody steers.
                                builder.AdditiveSystems.Late.push_back(
                                    std::make_shared<debug::ChangeStateAfterScenarioTimeSystem>(
                                        duration, GameState::Terminate, GameState::Run));
                            },
                        .RestartAfterRunOver = true,
                        .PollWithToken = true});
}

// The common course of the two revive kinds. The game passes through the menu into a run, the
// rider is made to die after _tryReviveAfter seconds, and the offer is either left to be declined
// or answered by an advert. The test ends at the first run-over, or when the duration has passed.
Task<> ReviveNoAdScenario::PlayRevive(std::shared_ptr<ScenarioRun> run, bool pressAdvert) {
    const float duration = _durationInSeconds;
    const float reviveAfter = _tryReviveAfter;
    const DataTag district = _districtTag;
    const DataTag scheduler = _schedulerTag;
    co_await Play(run, {.Label = AssetName(),
                        .QualityLevel = _qualityLevel,
                        .Configure =
                            [=](GameSystemsBuilder& builder, ScenarioRun& scenario) {
                                PrepareEndlessRun(builder, scenario, district, scheduler);
                                // With the menu on, AddHome does not leave for the run by itself,
                                // so the system that does so is added below.
                                builder.EnableMainMenu = true;
                                builder.TerminateRunAfterTime = TimeSpan::FromSeconds(duration);
                                builder.AdditiveSystems.AddToGameSystem(
                                    GameState::Home,
                                    std::make_shared<run::ChangeStateOnReadyForPlaySystem>(GameState::HomeToRun));
                                builder.AdditiveSystems.AddToGameSystem(
                                    GameState::Run, std::make_shared<debug::DeathAfterSecondsSystem>(reviveAfter));
                                // This is the only difference between the two kinds. The advert's
                                // length is read while the options are being filled, before the
                                // systems are built.
                                if (pressAdvert) {
                                    builder.AdditiveSystems.AddToGameSystem(
                                        GameState::Run, std::make_shared<debug::ReviveWithAdsAutomaticSystem>(
                                                            SimulatedAdvertSeconds()));
                                }
                            },
                        .EndAtRunOver = true,
                        .PollWithToken = true});
}

// Nobody presses the advert, so the offer is turned down by the system that PrepareEndlessRun
// added, and the run-over ends the test.
Task<> ReviveNoAdScenario::Run(std::shared_ptr<ScenarioRun> run) {
    return PlayRevive(std::move(run), false);
}

Task<> PlayAdScenario::Run(std::shared_ptr<ScenarioRun> run) {
    return PlayRevive(std::move(run), true);
}

// clang-format off
std::optional<BootstrapNode> MultipleDeathsScenario::GetBootstrapSequence(DiContainer& container,
                                                                          const std::shared_ptr<Services>&) const {
    // The steps run one after another. The game data gets a task that is already completed with
    // false, so it has no update to wait for, unlike in UiInteractionScenario.
    return Sequentially("ROOT", {
        Item<BuildBootstrapper>("build", container),
        Item<FramerateBootstrapper>("framerate", TargetFramerate),
        Item<PylonBootstrapper>("pylon", container),
        Item<MetaGamedataBootstrapper>("gamedata", TaskFromResult(false), container, false),
        // Without it no district counts as present, and no endless run can be laid out.
        Item<RemoteContentUpdateBootstrapper>("remote-content-update", container),
    });
}

std::optional<BootstrapNode> PlayAdScenario::GetBootstrapSequence(DiContainer& container,
                                                                  const std::shared_ptr<Services>&) const {
    // The references have to be bound in the container before this tree is asked for, because the
    // advert step takes its placement configuration from them.
    const auto& references = *container.Resolve<GameReferences>();
    return Sequentially("ROOT", {
        Item<BuildBootstrapper>("build", container),
        Item<FramerateBootstrapper>("framerate", TargetFramerate),
        // The game data binds the riders and the boards that the run's systems are built with.
        Item<PylonBootstrapper>("pylon", container),
        Item<MetaGamedataBootstrapper>("gamedata", TaskFromResult(false), container, false),
        Item<AuthServiceBootstrapper>("auth", container),
        Item<TestlabConsentBootstrapper>("consent", container),
        Item<NetworkServiceBootstrapper>("network", container, ConnectionDeadline),
        Item<AdServiceBootstrapper>("ads", references.AdPlacementConfig, Logs::Ads(), container),
        Item<RemoteContentUpdateBootstrapper>("remote-content-update", container),
    });
}
// clang-format on

Task<> TimedDeterministicRunScenario::Run(std::shared_ptr<ScenarioRun> run) {
    // The settings are read here, when the run starts, and captured by value. A derived kind that
    // computes its duration has to do so before it calls this method.
    const float duration = DurationInSeconds;
    // Fixes seed, rider, district and chunk set. Together with automated testing, these settings
    // make AddNone choose the test-lab mode instead of the infinite run.
    const run::TestlabGameModeSettings settings{RandomSeed, _rider, _district, _chunkset};
    const debug::TestingMetrics metrics = _collectMetrics;
    AdditiveSystems extras;
    // Collected before Play, so that the lambda holds the finished list and does not need the
    // scenario object for it.
    AddRunSystems(extras);
    co_await Play(run, {.Label = AssetName(),
                        .QualityLevel = QualityLevel,
                        .Configure = [=](GameSystemsBuilder& builder, ScenarioRun&) {
                            builder.EnableMainMenu = false;
                            // Without deaths the run goes on until the time limit, which is why
                            // this kind needs neither of the run-over flags.
                            builder.EnablePlayerDeath = false;
                            builder.EnableDebugging = true;
                            builder.EnableInput = false;
                            builder.CollectMetrics = metrics;
                            builder.TerminateRunAfterTime = TimeSpan::FromSeconds(duration);
                            builder.TestlabSettings = settings;
                            // Only the systems for Run are taken over; one that AddRunSystems put
                            // under another state would be left out.
                            for (const EcsSystemPtr& system : extras.GetGameSystemsFor(GameState::Run)) {
                                builder.AdditiveSystems.AddToGameSystem(GameState::Run, system);
                            }
                        }});
}

// Gives every effect its share of time. Ten themed effects and four for boards make 14 * 3 = 42
// seconds; without a theme configuration only those for boards count, here 12 seconds.
float TimedDeterministicRunVfxSpawnScenario::EffectsDuration() const {
    const std::size_t themed = _vfxThemeConfig ? _vfxThemeConfig->References.size() : 0;
    return SecondsPerEffect * static_cast<float>(themed + boardVfxs.size());
}

// Spawns from the same two lists that EffectsDuration counts, so a new source of effects has to be
// added in both. The system gets a plain pointer, which is null when no theme is set and does not
// keep the configuration alive.
void TimedDeterministicRunVfxSpawnScenario::AddRunSystems(AdditiveSystems& systems) const {
    systems.AddToGameSystem(
        GameState::Run, std::make_shared<debug::DebugVFXSpawnSystem>(_vfxThemeConfig.get(), boardVfxs, SpawnsPerVFX));
}

Task<> TimedDeterministicRunVfxSpawnScenario::Run(std::shared_ptr<ScenarioRun> run) {
    // Replaces whatever duration was there, and has to come before the base method, which copies
    // the value into its options.
    DurationInSeconds = EffectsDuration();
    return TimedDeterministicRunScenario::Run(std::move(run));
}

Task<> UiInteractionScenario::Run(std::shared_ptr<ScenarioRun> run) {
    // The shared pointer is captured by the lambda and handed to the sequencer, so the
    // configuration stays alive while the steps are played.
    const std::shared_ptr<const debug::UIInteractionScenarioConfig> config = _config;
    const debug::TestingMetrics metrics = _collectMetrics;
    // No quality level is named, so Play leaves the current one as it is.
    co_await Play(run, {.Label = AssetName(), .Configure = [=](GameSystemsBuilder& builder, ScenarioRun& scenario) {
                            builder.EnableMainMenu = true;
                            builder.EnablePlayerDeath = false;
                            builder.EnableDebugging = true;
                            builder.EnableInput = false;
                            builder.CollectMetrics = metrics;
                            // A walk through the menus never starts a run, so home measures it and ends it.
                            builder.TestingState = GameState::Home;
                            // The limit comes from the configured steps themselves, so a longer
                            // walk through the menus extends the test without a second setting.
                            builder.TerminateRunAfterTime = TimeSpan::FromSeconds(config->Duration());
                            builder.AdditiveSystems.AddToGameSystem(
                                GameState::Home, std::make_shared<debug::TestingUITaskSequencerSystem>(config));
                            builder.AdditiveSystems.AddToGameSystem(
                                GameState::Home, std::make_shared<debug::TestingUIInteractionsSystem>(
                                                     config->StepInitializationToTriggerDelay, config->StepsInterval));
                            // Harmless: the scenario plays on a data folder of its own.
                            scenario.Container->Resolve<profile::PlayerProfile>()->ProgressionProfile().SetRuns(1);
                        }});
}

// clang-format off
std::optional<BootstrapNode> UiInteractionScenario::GetBootstrapSequence(DiContainer& container,
                                                                         const std::shared_ptr<Services>&) const {
    // These two sources link the stages: the update step is given both, and the environment step
    // and the game data's load each wait on the task of one of them.
    const TaskCompletionSource<bool> manifestReady;
    const TaskCompletionSource<bool> gamedataReady;
    // The outer stages follow one another, while the branches of a concurrent stage do not wait
    // for each other. A step that needs a service from another branch therefore belongs in a later
    // stage, as the shop and the player's profile do here.
    return Sequentially("ROOT", {
        Sequentially("startup", {
            Item<BuildBootstrapper>("build", container),
            Item<PylonBootstrapper>("pylon", container),
            Item<FramerateBootstrapper>("framerate", TargetFramerate),
        }),
        Concurrently("update", {
            Item<PylonUpdateBootstrapper>("pylon", container, manifestReady, gamedataReady, UpdateDeadline),
        }),
        Concurrently("services", {
            Sequentially("meta", {
                Item<MetaEnvironmentBootstrapper>("environment", manifestReady.GetTask(), container),
                // The only binding of the authentication: a second one in the same container fails.
                Item<AuthServiceBootstrapper>("auth", container),
                Item<BundlesContentBootstrapper>("addressables-content", container),
                // Home lays out the endless run that it stands on, on a district that must be present.
                Item<RemoteContentUpdateBootstrapper>("remote-content-update", container),
            }),
            Sequentially("gamedata", {
                Item<MetaGamedataBootstrapper>("load", gamedataReady.GetTask(), container, false),
            }),
        }),
        Concurrently("shop-and-player", {
            Item<ShopServiceBootstrapper>("shop", container),
            Sequentially("player", {
                Item<ProfileServiceBootstrapper>("profile", container),
                Item<PlayerSettingsServiceBootstrapper>("settings", container),
            }),
        }),
    });
}
// clang-format on

void RegisterScenarioTypes(TypeRegistry& types) {
    // A new kind of scenario has to be added to this list as well, so that the registry knows its
    // type.
    types.Add<ScenariosConfig, MultipleDeathsScenario, PlayAdScenario, ReviveNoAdScenario,
              TimedDeterministicRunScenario, TimedDeterministicRunVfxSpawnScenario, UiInteractionScenario>();
}

} // namespace kestrel::startup
