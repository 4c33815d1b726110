// The groups of the states around a run.
#include "startup/systems/Composition.h"

#include "account/mail/MailboxService.h"
#include "core/features/FeatureFlags.h"
#include "debug/testlab/ConfigureGameForTestlab.h"
#include "economy/boards/BoardService.h"
#include "economy/upgrades/UpgradeService.h"
#include "gamedata/DataTags.h"
#include "gamedata/records/Ladders.h"
#include "gamedata/records/Perks.h"
#include "gamedata/records/Riders.h"
#include "missions/daily/IDailyMissionsService.h"
#include "missions/mainline/IMainlineMissionsService.h"
#include "net/assets/AssetScopeSystems.h"
#include "profile/PersistProfileSystem.h"
#include "profile/ProfileService.h"
#include "profile/level/PlayerLevelService.h"
#include "run/analytics/AnalyticsSystems.h"
#include "run/boards/BoardSystems.h"
#include "run/camera/CameraSystems.h"
#include "run/character/PlayerCharacterSystems.h"
#include "run/flow/FlowSystems.h"
#include "run/flow/GameModeService.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/PerformanceMetricsSystems.h"
#include "run/guard/GuardCharacterSystems.h"
#include "run/looks/GlobalShaderSystems.h"
#include "run/missions/GameplayMissionsSystems.h"
#include "run/perks/PlayerPerksSystems.h"
#include "run/player/steps/InteractionSteps.h"
#include "run/score/RunDataSystems.h"
#include "run/timeline/TimelineSystems.h"
#include "run/track/objects/BlendedMotion.h"
#include "run/track/objects/LevelObjectSystems.h"
#include "run/trials/TrialSystems.h"
#include "trials/ITrialsService.h"
#include "ui/library/UILayoutSystems.h"
#include "ui/library/UITransition.h"
#include "ui/screens/home/HomeSystems.h"
#include "ui/screens/run/PerkIconsSystem.h"
#include "ui/screens/run/ScreenPause.h"
#include "ui/screens/run/ScreenRevive.h"
#include "ui/screens/run/ScreenRun.h"
#include "ui/screens/run/ScreenRunOver.h"
#include "ui/screens/run/ScreenRunSystem.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::startup {

using namespace run;
using Phase = EcsSystemType;
namespace Layouts = DataTags::Layouts;
namespace Screens = DataTags::Screens;

// Makes the six systems that belong to more than one group or are held for a group to add. It has
// to run before the groups are built: the Add methods are const and only hand these pointers on,
// so without this call they would pass null.
void Composition::MakeSharedSystems() {
    const ui::UIScreenTable& screens = *References.UIScreens;
    auto& boards = Get<economy::IBoardService>();
    auto& profiles = Get<profile::ProfileService>();
    BoardRide = std::make_shared<BoardRideSystem>();
    // Only two groups use this one: AddHomeToRun registers its Load phase and AddCleanup its
    // Destroy phase.
    PreparePerks = std::make_shared<PerkIconsSystem>(boards, Get<ui::IUISpritesProvider>(), Get<RiderCollection>());
    RunScreen =
        std::make_shared<ScreenRunSystem>(ui::Views::Default, screens.Template(ScreenRun::Tag), Get<PerksCollection>(),
                                          Get<economy::IUpgradeService>(), boards, Get<IGameModeService>());
    RunOverScreen = std::make_shared<ScreenRunOverSystem>(ui::Views::Default, screens.Template(Screens::RunOver));
    ReviveScreen = std::make_shared<ScreenReviveSystem>(References.ReviveConfig, profiles);
    PauseScreen =
        std::make_shared<ScreenPauseSystem>(ui::Views::Pause, screens.Template(Screens::PauseScreen), profiles);
}

// One flag is enough. With only DailyMissions on, this returns true, and AddHomeToRun then
// registers the daily service alone.
bool Composition::MissionsEnabled() {
    return FeatureFlags::IsEnabled(Feature::DailyMissions) || FeatureFlags::IsEnabled(Feature::MainlineMissions);
}

// The group of the state that the systems are initialized with. It chooses the game mode, loads
// the atlases that outlive the menu and goes on to Home.
void Composition::AddNone(EcsSystemsBuilder& group) const {
    const auto& atlases = Get<ui::SpriteAtlasScopesProvider>();
    if (Options.EnableMainMenu) {
        group.Add<TransitionInSystem>(Options.Logger, Container.Resolve<ui::UITransition>());
    }
    // Both conditions are needed. A test without TestlabSettings, such as MultipleDeathsScenario,
    // plays the infinite run like an ordinary game; the timed scenarios set them and get their own
    // seed, rider, district and chunk set.
    if (Options.EnableAutomatedTesting && Options.TestlabSettings) {
        group.Add<debug::ConfigureGameForTestlab>(Get<IGameModeService>(), *Options.TestlabSettings);
    } else {
        group.Add<ConfigureGameForInfiniteRun>(Get<IGameModeService>());
    }
    // The shared atlases and those of the run go into the same Shared scope. AddHomeToRun drops
    // only the Menu scope, so both sets are still loaded when the run starts.
    group.Add<net::AssetScopeLoadAtlasesSystem>(atlases.Shared, References.UISpritesConfig->AtlasesShared);
    group.Add<net::AssetScopeLoadAtlasesSystem>(atlases.Shared, References.UISpritesConfig->AtlasesRun);
    group.Add<ChangeStateOnRunSystem>(GameState::Home);
}

// Home works in two ways. With the main menu it shows the menu's screens, and the group adds
// nothing that starts a run by itself; without it, the group moves on to HomeToRun as soon as the
// game is ready for play.
void Composition::AddHome(EcsSystemsBuilder& group) const {
    group.Add<RegisterCameraSystem>(References.CameraReferenceConfig);
    group.Add<TimelinePrewarmSystem>(References.TimelineConfig);
    group.Add<PlayerCharacterCreateSystem>(References.CharactersDataConfig, "MenuIdle");
    group.Add<net::AssetScopeLoadAtlasesSystem>(Get<ui::SpriteAtlasScopesProvider>().Menu,
                                                References.UISpritesConfig->AtlasesHome);
    if (Options.EnableMainMenu) {
        group.Add<CameraTriggerTransitionSystem>(GameState::Home, References.CameraReferenceConfig, true);
        group.Add<ui::UILayoutPreloadSystem>(Layouts::MainMenu, std::vector<int>{Screens::MainTop, Screens::Main});
        // These screens are needed during a run but are preloaded while the player is at home, so
        // that they need not be loaded in mid-run. AddCleanup unloads the InRun layout again.
        group.Add<ui::UILayoutPreloadSystem>(Layouts::InRun,
                                             std::vector<int>{Screens::Revive, Screens::Popup, Screens::Spinner});
        group.Add<ui::UILayoutUnloadSystem>(Layouts::MainMenu);
        group.Add<ui::UIShowHomeScreenSystem>(Container.Resolve<ui::UITransition>());
        group.Add<ui::UIShowLadderOnNewHighscoreSystem>(Get<LadderCollection>().RiderLadders,
                                                        References.UnlocksCollectionConfig);
        if (FeatureFlags::IsEnabled(Feature::Mailbox)) {
            group.Add(Container.Instantiate<account::MailboxInitSystem>());
        }
        group.Add<TrialHomeScreenFlowSystem>(Get<trials::ITrialsService>());
    } else {
        // Gives unattended tests their loop: after each Cleanup the game returns to Home and
        // leaves it for the next run without any input.
        group.Add<ChangeStateOnReadyForPlaySystem>(GameState::HomeToRun);
    }
    group.Add(Container.Instantiate<ui::LevelUpSystem>());
    group.Add<HomeGlobalShaderBlendSystem>();
    // AddCleanup sets the value back to 0, so each return to Home has to set it again.
    group.Add<ConfigureBendSystem>(1.0f);
    // Prepared here already, because AddHomeToRun and AddRun register the Run phase and expect the
    // screen to be set up.
    group.AddPartial(Phase::Init | Phase::Load, RunScreen);
    group.Add<UIAnalyticsSystem>();
    group.Add(Container.Instantiate<profile::PersistProfileSystem>());
    if (Options.TestingState == GameState::Home) {
        AddTestingEnd(group);
    }
}

// Prepares the run between leaving the menu and the Run state: it creates the guard, loads what
// the shared systems need, resets the run's data and registers the missions.
void Composition::AddHomeToRun(EcsSystemsBuilder& group) const {
    group.Add<TimelinePlayStartRunSystem>();
    group.Add(Container.Instantiate<StartRunAnalyticsSystem>());
    // Added directly as a system, since this group has no PlayerFixedTimestepSystem to step it. It
    // is a different object from the one that AddRider makes.
    group.Add<LevelMoverStep>(Options.Logger);
    group.Add<AnimationBeforeSecondsBlendSystem>();
    group.Add<BlendSystem>();
    group.Add<BlendedMovementSystem>();
    group.Add<GuardCharacterCreateSystem>(References.GuarDataConfig);
    group.Add<BoardConfigInitSystem>(Get<economy::IBoardService>());
    group.Add<PlayerTriggersStep>();
    group.AddPartial(Phase::Load, PreparePerks);
    // The Run phase is left to AddPerksAndBoard, so the board is prepared here but not yet ridden.
    group.AddPartial(Phase::Init | Phase::Load, BoardRide);
    group.AddPartial(Phase::Run, RunScreen);
    // The extra systems that the options hold for this state come in ahead of the reset of the
    // run's data and the missions.
    group.AddAllFrom(Options.AdditiveSystems.GetGameSystemsFor(GameState::HomeToRun));
    group.Add<ResetRunDataSystem>();
    if (MissionsEnabled()) {
        // A single system serves both kinds of mission. At least one service is added to it below,
        // because MissionsEnabled is true only if one of the same two flags is on.
        // UnlocksCollectionConfig is dereferenced and has to be set.
        auto missions = std::make_shared<RegisterGameplayMissionsSystem>(Get<profile::IProfileService>(),
                                                                         *References.UnlocksCollectionConfig);
        if (FeatureFlags::IsEnabled(Feature::DailyMissions)) {
            missions->AddGameplayMissionService(Get<missions::IDailyMissionsService>().GameplayMissionsService());
        }
        if (FeatureFlags::IsEnabled(Feature::MainlineMissions)) {
            missions->AddGameplayMissionService(Get<missions::IMainlineMissionsService>().GameplayMissionsService());
        }
        group.Add(missions);
    }
    // Releases the atlases that AddHome loaded into the Menu scope. The next visit to Home loads
    // them again.
    group.Add<net::AssetScopeDropSystem>(Get<ui::SpriteAtlasScopesProvider>().Menu);
}

// The order carries the result through: the run is credited to the profile first, then the
// missions are brought up to date, and the screen follows last.
void Composition::AddRunOver(EcsSystemsBuilder& group) const {
    group.Add(Container.Instantiate<EndRunAnalyticsSystem>());
    group.Add<PerformanceMetricsEstimateRunSystem>();
    group.Add<TrialRunOverSystem>();
    group.Add<RunDataUpdateAndPersistProfileSystem>(Get<profile::IProfileService>(),
                                                    Get<profile::IPlayerLevelService>(), Get<trials::ITrialsService>());
    if (MissionsEnabled()) {
        // The progress is stored while the mission entities still exist; the system that removes
        // them has to remain the last of the three.
        group.Add<EndRunGameplayMissionsUpdateSystem>();
        group.Add<GameplayMissionsProgressUpdateSystem>(Get<profile::IProfileService>());
        group.Add<EndRunCleanupMissionEntitiesSystem>();
    }
    // After the run is credited: without its screen, the run-over goes home by itself.
    group.AddPartial(Phase::Run, RunOverScreen);
}

// Covers the way back from a run. It leads to Cleanup, which itself leads to Home, so Home is not
// entered before the old run has been taken down.
void Composition::AddTransition(EcsSystemsBuilder& group) const {
    group.Add<TransitionInSystem>(Options.Logger, Container.Resolve<ui::UITransition>());
    group.Add<ChangeStateOnRunSystem>(GameState::Cleanup);
}

// Undoes what AddHome, AddHomeToRun and AddRun set up, and then closes the circle to Home.
// Whatever a new system creates for the length of a run needs its counterpart here, or it is still
// there when the next run begins.
void Composition::AddCleanup(EcsSystemsBuilder& group) const {
    group.Add<ConfigureBendSystem>(0.0f);
    group.Add<GuardCharacterDestroySystem>();
    group.Add<PlayerCharacterDestroySystem>();
    group.Add<TimelineCleanupSystem>();
    group.Add<CameraCleanupSystem>();
    group.Add<CleanupDistrictSystem>();
    group.Add<ui::UILayoutUnloadSystem>(Layouts::InRun);
    group.Add<ui::UILayoutUnloadSystem>(Layouts::MainMenu);
    // Only the Destroy phases are registered. The objects themselves live on in their members, and
    // the next pass through the groups sets them up again.
    group.AddPartial(Phase::Destroy, PreparePerks, RunScreen, RunOverScreen, PauseScreen);
    // Puts the mode back, so that the next visit to Home starts from the infinite run whatever
    // mode the last run was played in.
    group.Add<ConfigureGameForInfiniteRun>(Get<IGameModeService>());
    group.Add<ChangeStateOnRunSystem>(GameState::Home);
}

} // namespace kestrel::startup
