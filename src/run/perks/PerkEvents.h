#pragma once

#include "engine/scene/Ref.h"
#include "gamedata/DataTag.h"

namespace kestrel::engine {
class Sprite;
} // namespace kestrel::engine

namespace kestrel::run {

class PowerupDurationWidget;

/// A perk has just acted. Carried in an EventComponent, on any entity.
struct PerkTriggeredEvent {
    DataTag PerkDataTag;
};

/// A frame event for the in-run screen.
struct ShowPerkTriggerOnUIEvent {
    DataTag PerkDataTag;
    std::shared_ptr<Sprite> Icon;
};

/// Put on the player by the perk overview when it has played. No perk acts before.
struct PerksShown {};
/// On the player once its perks are in place.
struct PerksInitialized {};

/// On the entity of a power-up's duration bar.
struct PowerUpDurationWidgetComponent {
    Ref<PowerupDurationWidget> PowerUpDurationWidget;
};

/// The bar has just been shown.
struct PowerUpDurationWidgetActivatedComponent {
    Ref<PowerupDurationWidget> PowerUpDurationWidget;
};

} // namespace kestrel::run
