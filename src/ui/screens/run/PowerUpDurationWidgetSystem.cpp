/*
 * Switches on the upgrade icon of bars that have just been shown, as long as a duration doubler
 * exists.
 */
#include "ui/screens/run/PowerUpDurationWidgetSystem.h"

#include "run/perks/PerkComponents.h"
#include "ui/screens/run/HudWidgets.h"

namespace kestrel::run {

void PowerUpDurationWidgetSystem::Run(EcsSystems&) {
    if (World().Filter<PowerUpDurationDoublerComponent>().Empty()) {
        return;
    }
    for (const Entity bar : World().Filter<PowerUpDurationWidgetActivatedComponent>()) {
        // Pop removes the tag, so each showing is handled once.
        if (const auto widget = World().Pop<PowerUpDurationWidgetActivatedComponent>(bar)->PowerUpDurationWidget) {
            widget->TogglePerkUpgradeIcon(true);
        }
    }
}

} // namespace kestrel::run
