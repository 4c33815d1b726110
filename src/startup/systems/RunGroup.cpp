// The group of the run itself.
#include "startup/systems/Composition.h"

#include "debug/systems/DebugSpawnSystems.h"
#include "debug/testlab/TestingMetricsSystem.h"
#include "economy/boards/BoardService.h"
#include "economy/upgrades/UpgradeService.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataService.h"
#include "gamedata/records/Perks.h"
#include "gamedata/records/Riders.h"
#include "net/connection/NetworkService.h"
#include "profile/ProfileService.h"
#include "run/analytics/AnalyticsSystems.h"
#include "run/boards/BoardSystems.h"
#include "run/boards/BoardViewSystems.h"
#include "run/camera/CameraSystems.h"
#include "run/camera/PlayerCameraSystem.h"
#include "run/character/PlayerAnimationSystems.h"
#include "run/character/PlayerCharacterSystems.h"
#include "run/effects/ArtSystems.h"
#include "run/flow/FlowSystems.h"
#include "run/flow/IGameModeService.h"
#include "run/guard/GuardFollowSystems.h"
#include "run/missions/GameplayMissionsSystems.h"
#include "run/perks/BoardPerkSystems.h"
#include "run/perks/PerkSystems.h"
#include "run/perks/PlayerPerksSystems.h"
#include "run/pickups/BouncyShieldProcessSystem.h"
#include "run/pickups/BuriedItemSystem.h"
#include "run/pickups/MagnetSystems.h"
#include "run/pickups/PickupSystems.h"
#include "run/pickups/PowerUpSystems.h"
#include "run/player/ConfigureCollisionSystem.h"
#include "run/player/PlayerDeathSystem.h"
#include "run/player/PlayerFixedTimestepSystem.h"
#include "run/player/PlayerInputSystems.h"
#include "run/player/PlayerJumpToGroundSystem.h"
#include "run/player/PlayerMovementInitializationSystem.h"
#include "run/player/PlayerMovementPositionChangedSystem.h"
#include "run/quality/GameQualitySystem.h"
#include "run/revive/ReviveSystems.h"
#include "run/score/RunDataSystems.h"
#include "run/score/ScoreSystem.h"
#include "run/track/leveldata/Conditions.h"
#include "run/track/objects/BlendedMotion.h"
#include "run/track/objects/DespawnAfterHitSystem.h"
#include "run/track/objects/LevelObjectSystems.h"
#include "run/trials/TrialSystems.h"
#include "run/triggers/TriggerSystems.h"
#include "ui/screens/run/GameplayMissionsNotificationSystem.h"
#include "ui/screens/run/PlayerFeedbackSystem.h"
#include "ui/screens/run/PowerUpDurationWidgetSystem.h"
#include "ui/screens/run/ScreenDelayedDespawnSystem.h"

namespace kestrel::startup {
namespace {

using namespace run;
using Phase = EcsSystemType;
namespace Timelines = DataTags::Timelines;

// Systems take their turn in the order in which they are added. AddRun calls this helper first of
// its six, so input, movement, death and revive come before the pickups, the scores and the
// screens of the same frame.
void AddRider(EcsSystemsBuilder& group, const Composition& game) {
    const GameReferences& config = game.References;
    group.Add<ConfigureCollisionSystem>(config.CollisionConfig);
    group.Add<PlayerPerksRunSystem>(game.Get<economy::IBoardService>(), game.Get<RiderCollection>(),
                                    game.Get<PerksCollection>());
    // The same transition system is added twice, once for Home and once for Run, with a different
    // last argument. AddHome adds another for Home, with true, when the main menu is on, so a
    // change to its parameters touches both files.
    group.Add<CameraTriggerTransitionSystem>(GameState::Home, config.CameraReferenceConfig, false);
    group.Add<CameraTriggerTransitionSystem>(GameState::Run, config.CameraReferenceConfig, true);
    group.Add<MagnetConfigInitSystem>(config.MagnetPickupConfig);
    group.Add<MagnetArrivalSystem>();
    group.Add<PlayerMovementInitializationSystem>(config.PlayerMovementConfig);
    group.Add<PlayerInputSystem>(config.PlayerInputConfig, config.PlayerMovementConfig);
    // One SharedData goes both to the player's steps and to the ReviveHelper below, so movement
    // and revive work on the same state.
    SharedData& shared = game.Get<SharedData>();
    // The level mover is passed in as one of the player's steps instead of being added as a
    // system, so level and rider advance within the same fixed timestep. AddHomeToRun adds a
    // LevelMoverStep of its own straight to its group.
    group.Add<PlayerFixedTimestepSystem>(
        BuildPlayerSteps(group.Worlds.Default(), shared, std::make_shared<LevelMoverStep>(game.Options.Logger),
                         {config.PlayerMovementConfig, config.StatsConfig, config.AudioConfig, config.FxConfig}));
    group.Add<ToggleSystem>();
    // The last argument is the option turned round: EnablePlayerDeath = true passes false. The
    // endless test scenarios switch deaths on and so pass false; the timed ones switch them off
    // and pass true.
    group.Add<PlayerDeathSystem>(config.PlayerMovementConfig,
                                 ReviveHelper(game.Get<net::NetworkService>(), game.Get<ads::IAdService>(),
                                              config.ReviveConfig, shared, game.Get<IGameModeService>()),
                                 !game.Options.EnablePlayerDeath);
    group.Add<ReviveSystem>();
    group.Add<PlayerMovementPositionChangedSystem>();
}

// Has to stay ahead of AddScoreAndEnding, where RunDataSystem expects the frame's pickups to be
// counted. A new system that collects something for the run belongs here or in AddPerksAndBoard;
// added after RunDataSystem, its gain would be missing from that frame's totals.
void AddPickups(EcsSystemsBuilder& group, const Composition& game) {
    const GameReferences& config = game.References;
    group.Add<CoinSackAfterMetersPerkSystem>();
    group.Add<CoinsPickupSystem>();
    group.Add<KeyPickupSystem>();
    group.Add<BoardChargePickupSystem>();
    group.Add<PowerUpsSystem>();
    group.Add<PickupForPowerUpsPerksSystem>();
    group.Add<BonusScoreFromItemsBoardPerksSystem>();
    group.Add<BatteryProcessSystem>();
    group.Add<CoinDoublerProcessSystem>(config.CoinDoublerConfig);
    group.Add<CoinSackProcessSystem>(config.CoinSackPickupConfig);
    group.Add<CoinSackForBoardChargeSystem>();
    group.Add<BouncyShieldProcessSystem>(config.FxConfig, config.BouncyShieldConfig);
    // Gets no configuration here: the magnet's settings go to MagnetConfigInitSystem in AddRider,
    // which stands earlier in the group.
    group.Add<MagnetProcessSystem>();
    group.Add<ExplosionCoinSystem>();
    group.Add<BuriedItemSystem>();
    group.Add<SecretStarPickupSystem>(config.SecretStarPickUpConfig);
    group.Add<TutorialStepSystem>();
    group.Add<BouncedTimesSystem>();
    group.Add<TutorialTimeScaleInteractSystem>();
    group.Add<StompedSystem>();
    group.Add<MotionSystem>();
    group.Add<PreMagnetizationMotionUpdate>();
    group.Add<TriggeredAnimationSystem>();
    group.Add<TriggeredParticleSystem>();
    group.Add<TriggeredPlayerVFXSystem>();
}

void AddPerksAndBoard(EcsSystemsBuilder& group, const Composition& game) {
    const GameReferences& config = game.References;
    group.Add<MagnetOnBoardPerkSystem>();
    group.Add<BoardChargesForRandomPowerupSystem>();
    group.Add<DuplicateBoardChargePerkSystem>();
    group.Add<BoardChargeForCoinsSystem>();
    group.Add<BoardIncreaseMultiplierPerkSystem>();
    group.Add<BoardChargeWithPowerupPerkSystem>();
    group.Add<PowerUpDurationWidgetSystem>();
    group.Add<PickupForCoinsPerksSystem>();
    group.Add<PickUpTrackingSystem>();
    group.Add<RandomPowerUpPerkSystem>();
    group.Add<GainBoardEnergyPerkSystem>();
    group.Add<PickupFromBoardRidingPerksSystem>();
    group.Add<RandomPowerupOnCrashPerkSystem>();
    group.Add<MagnetizedPowerUpsSpawnSystem>(config.MagnetizedPowerUpSpawnConfig);
    group.Add<BoardChargeSystem>(game.Get<economy::IBoardService>());
    group.Add<ScoreFromBoardActivationBoardPerkSystem>();
    // BoardRide is one object shared by two states. AddHomeToRun registers its Init and Load
    // phases and this group only its Run phase, so what it prepared before the run is still in the
    // object during the ride. Adding it whole would register its set-up a second time.
    group.AddPartial(Phase::Run, game.BoardRide);
    group.Add<PlayerFeedbackSystem>(config.BoardConfig);
    group.Add<TutorialGestureTimeScaleSystem>();
    group.Add<KeySystem>();
}

void AddScoreAndEnding(EcsSystemsBuilder& group, const Composition& game) {
    const GameReferences& config = game.References;
    group.Add<ScoreSystem>(config.StatsConfig, game.Get<economy::IUpgradeService>());
    group.Add<XPSystem>(config.StatsConfig);
    // After the frame's pickups and points are counted, so that what the run shows, what a pause keeps and what the
    // missions count are all what the run will credit.
    group.Add<RunDataSystem>(config.StatsConfig);
    group.Add<RunOverSystem>(Timelines::EndRun, Timelines::RunTerminated, Timelines::EndRunWater);
    group.Add<RevivePromptSystem>(Timelines::RevivePrompt, Timelines::ReviveWaterPrompt);
}

void AddLevelObjects(EcsSystemsBuilder& group, const Composition& game) {
    const GameReferences& config = game.References;
    group.Add<SetLevelGeneratorVariablesSystem>(config.PlayerMovementConfig);
    group.Add<PhasedRotatorSystem>();
    group.Add<RelativePositionActionSpeedBasedUpdateSystem>();
    group.Add<RelativePositionEnablerUpdateSystem>();
    group.Add<ConditionBasedUpdateSystem>();
    // This system and the two after it stand in the same order in AddHomeToRun, so that blended
    // motion is updated during the start of a run as well as in the run itself. Keep the two lists
    // in step.
    group.Add<AnimationBeforeSecondsBlendSystem>();
    group.Add<BlendSystem>();
    group.Add<BlendedMovementSystem>();
    group.Add<DespawnAfterHitSystem>(config.ObstaclesDespawnConfig);
    group.Add<ScreenDelayedDespawnSystem>(ui::Views::Default);
    group.Add<PlayerJumpToGroundSystem>(config.PlayerMovementConfig, config.ReviveConfig);
    group.Add<TrialEndSystem>();
}

// Called last of the six helpers, so that camera, animation and screens come after the systems
// that move the rider and count the run.
void AddPresentation(EcsSystemsBuilder& group, const Composition& game) {
    const GameReferences& config = game.References;
    group.Add<PlayerCameraSystem>();
    group.Add<PlayerMovementAnimationValuesSystem>();
    group.Add<PlayerAttachedItemsSystem>();
    group.Add<PlayerAnimationSystem>(config.PlayerAnimationConfig, config.FxConfig);
    group.Add<BoardCreateSystem>(game.Get<economy::IBoardService>());
    group.Add<BoardAnimationSystem>();
    group.Add<BoardAudioSystem>(game.Get<economy::IBoardService>());
    group.Add<CameraSetValuesFromPlayerSystem>();
    // RunScreen is spread over four groups: AddHome registers Init and Load, AddHomeToRun and this
    // group register Run, and AddCleanup registers Destroy. A phase left out of its group would
    // not happen at all.
    group.AddPartial(Phase::Run, game.RunScreen);
    // The run-over screen is loaded during the run, so that it is ready when the RunOver state
    // begins; AddRunOver registers only its Run phase.
    group.AddPartial(Phase::Load | Phase::Run, game.RunOverScreen);
    // Added whole, unlike the other shared screens, so no other group takes over one of its phases
    // and AddCleanup does not list it.
    group.Add(game.ReviveScreen);
    group.AddPartial(Phase::Load | Phase::Run | Phase::Defocus, game.PauseScreen);
    group.Add<AnimatedSystem>();
    // The guard that these three systems work with is created by GuardCharacterCreateSystem in
    // AddHomeToRun and destroyed in AddCleanup. The initialization comes first, and all three take
    // the same configuration.
    group.Add<GuardFollowInitializationSystem>(config.GuardFollowConfig);
    group.Add<PlayerGuardRevivePositionSystem>(config.GuardFollowConfig);
    group.Add<GuardFollowSystem>(config.GuardFollowConfig);
}

} // namespace

void Composition::AddRun(EcsSystemsBuilder& group) const {
    // DebugConfig is dereferenced only under this option, so it has to be set whenever debugging
    // is on.
    if (Options.EnableDebugging) {
        group.Add<debug::DebugSpawnSystem>(*References.DebugConfig);
    }
    // An automated test picks its quality level before the systems are built, in SetQuality, and
    // then runs without this system.
    if (!Options.EnableAutomatedTesting) {
        group.Add(Container.Instantiate<GameQualitySystem>());
    }
    AddRider(group, *this);
    AddPickups(group, *this);
    AddPerksAndBoard(group, *this);
    AddScoreAndEnding(group, *this);
    AddLevelObjects(group, *this);
    AddPresentation(group, *this);
    // Stands after all six helpers, so that ReviveSystem, the revive screen and the guard's revive
    // position have had their turn in the frame before it.
    group.Add<ReviveClearSystem>();
    group.Add<FixedXpFirstRunSystem>(Get<profile::ProfileService>(), Get<GamedataService>(), References.StatsConfig);
    group.Add<InRunAnalyticsSystem>(References.ReviveConfig);
    // The same condition decides in AddHomeToRun whether missions are registered and in AddRunOver
    // whether their progress is stored, so the three places have to agree.
    if (MissionsEnabled()) {
        group.Add<GameplayMissionsUpdateSystem>();
        group.Add<GameplayMissionsNotificationSystem>();
    }
    // TestingState names the one state whose group gets the testing systems: this check covers Run
    // and the one in AddHome covers Home. The menu scenario, for instance, sets Home, and its run
    // group gets none.
    if (Options.TestingState == GameState::Run) {
        AddTestingEnd(group);
    }
}

// The three parts are independent of each other, and an option that is not set adds nothing. The
// last two both lead to Terminate, so whichever comes first ends the test.
void Composition::AddTestingEnd(EcsSystemsBuilder& group) const {
    if (Options.EnableAutomatedTesting && Options.TestingResults) {
        group.Add<debug::TestingMetricsSystem>(Options.TestingLabel, Options.TestingResults, Options.CollectMetrics);
    }
    if (Options.TerminateRunAfterTime) {
        group.Add<ChangeStateAfterTimeSystem>(*Options.TerminateRunAfterTime, GameState::Terminate);
    }
    // Turns a cancelled token into an ordinary change of state, so that the systems of Terminate,
    // among them the one that closes the results, still get their turn.
    if (Options.TerminateRunOnCancel) {
        group.Add<ChangeStateOnCancelSystem>(*Options.TerminateRunOnCancel, GameState::Terminate);
    }
}

} // namespace kestrel::startup
