/*
 * Adds the run's screens and its feedback, perk and score widgets to the registry that the caller
 * passes in. A new HUD class must be added here as well for this function to register it.
 */
#include "run/hud/HudTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "run/hud/FeedbackWidgets.h"
#include "run/hud/PauseScreen.h"
#include "run/hud/ReviveScreen.h"
#include "run/hud/RunOverScreen.h"
#include "run/hud/ScreenRun.h"

namespace kestrel::run {

void RegisterHudTypes(TypeRegistry& types) {
    types.Add<ScreenRun, ScreenPause, ScreenRevive, ScreenRunOver>();
    types.Add<PowerupDurationWidget, PerkOverviewsUI, PerkTriggerUI, SecretStarUI, HighScoreWidget>();
    types.Add<TriggerFeedbackWidget, KeyFeedbackWidget, BoardPerkFeedbackWidget>();
    types.Add<ValueFeedbackWidget, PowerupFeedbackWidget, KeyPerkWidget, BoardPerkWidget>();
}

} // namespace kestrel::run
