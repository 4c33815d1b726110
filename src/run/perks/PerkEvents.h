#pragma once

#include "gamedata/DataTag.h"

namespace kestrel::run {

/// A perk has just acted. Carried in an EventComponent, on any entity.
struct PerkTriggeredEvent {
    DataTag PerkDataTag;
};

/// A frame event for the in-run screen.
struct ShowPerkTriggerOnUIEvent {
    DataTag PerkDataTag;
};

/// Put on the player by the perk overview when it has played. No perk acts before.
struct PerksShown {};
/// On the player once its perks are in place.
struct PerksInitialized {};

} // namespace kestrel::run
