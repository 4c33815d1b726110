/*
 * Fills the current game's type registry by passing one reference to it through the modules'
 * registration functions, and by adding a few configuration classes directly. Nothing is returned:
 * the outcome is the registry's changed state, which content that names these classes depends on,
 * so the call belongs before such content is loaded.
 */
#include "startup/ContentTypes.h"

#include "ads/service/AdService.h"
#include "analytics/attribution/SingularSDKProvider.h"
#include "core/util/SceneMarkers.h"
#include "debug/menu/DebugMenuTypes.h"
#include "debug/systems/DebugSystemTypes.h"
#include "debug/testlab/TestlabTypes.h"
#include "economy/EconomyTypes.h"
#include "engine/base/Runtime.h"
#include "engine/host/EngineTypes.h"
#include "run/analytics/AnalyticsComponents.h"
#include "run/audio/AudioEmitters.h"
#include "run/camera/CameraTypes.h"
#include "run/character/CharacterTypes.h"
#include "run/effects/EffectTypes.h"
#include "run/looks/GlobalShaderSystems.h"
#include "run/pickups/PickupTypes.h"
#include "run/player/PlayerTypes.h"
#include "run/timeline/TimelineTypes.h"
#include "run/track/TrackTypes.h"
#include "startup/GameReferences.h"
#include "startup/testlab/Scenarios.h"
#include "trials/Trial.h"
#include "ui/library/UILibraryTypes.h"
#include "ui/localization/Localize.h"
#include "ui/screens/UITypes.h"
#include "ui/screens/run/HudTypes.h"

namespace kestrel::startup {

void RegisterContentTypes() {
    // Fetched once, so all the calls below fill the registry of the game that is current when this
    // function is entered. Another game has a registry of its own and needs its own call.
    TypeRegistry& types = PerGame<TypeRegistry>();
    RegisterEngineTypes(types);
    RegisterSceneMarkerTypes(types);
    economy::RegisterEconomyTypes(types);
    types.Add<GameReferencesConfig, run::QualityConfig>();
    // DefaultContext.cpp loads an asset of this class to collect the pictures of the trials.
    types.Add<trials::TrialSetConfig>();
    types.Add<analytics::SingularSDKConfiguration, run::FTUEAnalyticsComponentProvider>();
    run::RegisterAudioTypes(types);
    ui::RegisterLocalizationTypes(types);
    ui::RegisterUILibraryTypes(types);
    ui::RegisterMenuTypes(types);
    run::RegisterCameraTypes(types);
    run::RegisterCharacterTypes(types);
    run::RegisterEffectTypes(types);
    run::RegisterHudTypes(types);
    run::RegisterLookTypes(types);
    run::RegisterRunTimelineTypes(types);
    run::RegisterPickupTypes(types);
    run::RegisterPlayerTypes(types);
    ads::RegisterAdTypes(types);
    run::RegisterTrackTypes(types);
    debug::RegisterDebugMenuTypes(types);
    debug::RegisterTestlabTypes(types);
    debug::RegisterDebugSystemTypes(types);
    RegisterScenarioTypes(types);
}

} // namespace kestrel::startup
