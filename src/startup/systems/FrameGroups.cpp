// The groups that run in every frame, whatever the state.
#include "startup/systems/Composition.h"

#include "core/build/BuildDetails.h"
#include "debug/systems/DebugConsoleSystem.h"
#include "debug/systems/DebugTimeSystems.h"
#include "debug/systems/overlays/DebugGestureSystem.h"
#include "debug/systems/overlays/DebugPerformanceMetricsLogSystem.h"
#include "debug/systems/overlays/DebugPerformanceMetricsSystems.h"
#include "debug/systems/overlays/DebugPerformanceSystem.h"
#include "debug/systems/overlays/DebugStat.h"
#include "debug/systems/overlays/DebugStatsSystem.h"
#include "debug/testlab/TestingStatsSystem.h"
#include "startup/Services.h"
#include "startup/systems/DebugMenuTabs.h"

#include "net/assets/BundleConfigSystem.h"
#include "profile/settings/PlayerSettings.h"
#include "run/analytics/AnalyticsSystems.h"
#include "run/audio/AudioSystem.h"
#include "run/camera/CameraSystems.h"
#include "run/effects/ArtSystems.h"
#include "run/effects/FxSystems.h"
#include "run/flow/FlowSystems.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/PerformanceMetricsSystems.h"
#include "run/looks/GlobalShaderSystems.h"
#include "run/pickups/PowerUpSystems.h"
#include "run/player/PlayerInputSystems.h"
#include "run/timeline/TimelineSystems.h"
#include "run/track/generator/GeneratorCommandsSystem.h"
#include "run/track/generator/GeneratorSystems.h"
#include "run/track/themes/ThemeSkylines.h"
#include "run/triggers/TriggerSystems.h"
#include "ui/library/BackButton.h"
#include "ui/library/UILayoutSystems.h"
#include "ui/library/UISystem.h"
#include "ui/screens/SaveNoticeSystem.h"

namespace kestrel::startup {

using namespace run;

void Composition::AddEarly(EcsSystemsBuilder& group) const {
    // Any one of the three switches is enough. With only the frame counter on, this is the only
    // debug system in the early and late groups; Build sets the matching display flag in the debug
    // settings.
    if (Options.EnableDebugging || Options.EnableAutomatedTesting || Options.EnableFpsCounter) {
        group.Add<debug::DebugPerformanceSystem>(*References.DebugConfig);
    }
    if (Options.EnableDebugging) {
        group.Add(Container.Instantiate<debug::DebugConsoleSystem>());
        group.Add<debug::DebugTimeScaleSystem>();
    }
    // Input is added in two places: gestures ahead of the layout and UI systems, the back action
    // after them. Without EnableInput both are left out.
    if (Options.EnableInput) {
        group.Add<GestureInputSystem>(References.PlayerInputConfig);
    }
    group.Add<ui::UILayoutSystem>(Logs::UI());
    group.Add<GameSystem>();
    group.Add<ui::UISystem>();
    if (Options.EnableInput) {
        group.Add<ui::BackActionSystem>();
    }
    group.Add<TimeSyncSystem>();
    group.Add<PushEventTriggerSystem>();
    group.Add<TriggerDestroySystem>();
    group.Add<TimeScaleSystem>();
    group.Add<GlobalShaderPreloadSystem>(References.GlobalShaderConfig);

    // The generator systems are built as a group of their own over the same default world and
    // shared data. In the outer group they count as one system, so they stay together, in the
    // order intent, scheduling, loading, lifetime, commands.
    EcsSystemsBuilderSimple generator(group.Worlds.Default(), group.Shared);
    generator.Add<GeneratorIntentSystem>();
    generator.Add<GeneratorSchedulingSystem>();
    generator.Add<GeneratorLoaderSystem>(Logs::Scheduling());
    generator.Add<GeneratorLifetimeSystem>();
    generator.Add<GeneratorCommandsSystem>(Logs::Scheduling());
    group.Add<EcsSystemGroup>(generator.Build());
}

void Composition::AddLate(EcsSystemsBuilder& group) const {
    group.Add<TimelineSystem>(References.TimelineConfig);
    group.Add<VfxPlayerSystem>(References.FxConfig);
    group.Add<FxEventListenerSystem>(Logs::Default(), References.FxConfig);
    group.Add<AnimatorSpeedSystem>();
    // The container supplies the constructor's arguments, so they must be bound before this group
    // is made. Build runs BindRun and BindEconomy first.
    group.Add(Container.Instantiate<AudioSystem>());
    group.Add<FireStateRetireSystem>();
    group.Add<CameraManagerSystem>(References.CameraReferenceConfig);
    group.Add<ThemeSkylineSystem>();
    if (Options.EnableDebugging) {
        group.Add<debug::DebugFrameDelaySystem>();
        group.Add<debug::DebugPauseSystem>();
        group.Add<debug::DebugStatsSystem>(debug::DebugStat::FlaggedRenderers());
        group.Add<debug::DebugGestureSystem>();
        // The services can be resolved here because Build registers them before any group is made.
        // The factory keeps the container's address for as long as the menu system lives.
        group.Add<debug::DebugMenuSystem>(
            DebugMenuTabs::Factory(Options.Logger, Container.Resolve<Services>(), References, Container),
            Options.Logger);
    }
    // Independent of EnableDebugging, so an automated test can have its statistics without the
    // debug menu.
    if (Options.EnableAutomatedTesting) {
        group.Add<debug::TestingStatsSystem>(BuildDetailsReader::Read(Options.Logger), Options.TestingLabel,
                                             Options.CollectMetrics);
    }
    // Added whatever the switches. Debugging is tested again below it because those systems come
    // after this one; merging the two debugging blocks would change the order.
    group.Add<PerformanceMetricsSystem>();
    if (Options.EnableDebugging) {
        group.Add<debug::DebugPerformanceMetricsLogSystem>(Logs::LevelGeneration());
        group.Add<debug::DebugPerformanceMetricsSystem>();
        group.Add<debug::DebugPerformanceMetricsStatsSystem>();
    }
    group.Add(Container.Instantiate<ui::SaveNoticeSystem>());
    group.Add<FacebookPauseSystem>();
    group.Add<net::BundleConfigSystem>(Logs::Addressables());
    // The last of the builder's own late systems; the additional late ones are appended after it.
    group.Add<GlobalShaderSystem>();
}

} // namespace kestrel::startup
