/*
 * Enters the classes of the run's screens and widgets in the type registry that the caller passes
 * in, and keeps no state of its own.
 */
#include "ui/screens/run/HudTypes.h"

#include "ads/service/IAdService.h"
#include "core/ecs/EcsWorlds.h"
#include "engine/assets/TypeRegistry.h"
#include "gamedata/records/Ladders.h"
#include "net/connection/INetworkService.h"
#include "profile/ProfileService.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/SharedData.h"
#include "run/pickups/PickupConfigs.h"
#include "ui/screens/run/FeedbackWidgets.h"
#include "ui/screens/run/ScreenMissionNotification.h"
#include "ui/screens/run/ScreenPause.h"
#include "ui/screens/run/ScreenRevive.h"
#include "ui/screens/run/ScreenRun.h"
#include "ui/screens/run/ScreenRunOver.h"
#include "ui/screens/run/ScreenTrialOver.h"
#include "ui/screens/run/ScreenTutorialPrompt.h"
#include "ui/widgets/missions/MissionNotificationWidget.h"

namespace kestrel::run {

// A new screen or widget of the HUD needs an entry here to be known to the registry. The classes
// are template arguments, so their headers are included in this source, while the header gets by
// with a forward declaration of the registry.
void RegisterHudTypes(TypeRegistry& types) {
    types.Add<ScreenRun>();
    types.Add<ScreenPause>();
    types.Add<ScreenRevive>();
    types.Add<ScreenRunOver>();
    types.Add<ScreenTrialOver>();
    types.Add<ScreenTutorialPrompt>();
    // The mission pop-ups need both: the screen holds the template, and the widget is looked up on
    // each object spawned from it.
    types.Add<ScreenMissionNotification, ui::MissionNotificationWidget>();
    types.Add<PowerupDurationWidget, PerkOverviewsUI, PerkTriggerUI, SecretStarUI, HighScoreWidget>();
    types.Add<TriggerFeedbackWidget, KeyFeedbackWidget, BoardPerkFeedbackWidget>();
    types.Add<ValueFeedbackWidget, PowerupFeedbackWidget, KeyPerkWidget, BoardPerkWidget>();
}

} // namespace kestrel::run
