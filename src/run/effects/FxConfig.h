/*
 * Holds the list of visual themes and the effects that systems refer to by field.
 * FxEventListenerSystem loads the themes, while VfxPlayerSystem picks the coin and board effects
 * from here.
 */
#pragma once

#include "run/effects/FxEvent.h"

namespace kestrel::run {

/// The effects that the game's systems play, and where each kind of character finds its visuals.
class FxConfig : public Asset {
public:
    // Loading reads only `Reference`. A character is matched with the `ThemeTag` inside the loaded
    // theme, not with this `Tag`.
    struct TaggedVfxThemeConfigReference {
        DataTag Tag;
        AssetRef Reference;
        KESTREL_FIELDS(Tag, Reference)
    };

    // Loaded in this order, and the first theme with a matching tag wins.
    std::vector<TaggedVfxThemeConfigReference> ThemeConfigs;
    std::shared_ptr<FxEventObject> StumbleVfx;
    std::shared_ptr<FxEventObject> DeathFx;
    std::shared_ptr<FxEventObject> WaterDeathFx;
    std::shared_ptr<FxEventObject> GuardAndDogEnterFx;
    std::shared_ptr<FxEventObject> GuardAndDogCaughtFx;
    std::shared_ptr<FxEventObject> CoinVfx;
    std::shared_ptr<FxEventObject> BoardChargeVFX;
    std::shared_ptr<FxEventObject> BoardCollisionVFX;
    std::shared_ptr<FxEventObject> StompVfx;
    std::shared_ptr<FxEventObject> StompMildVfx;
    std::shared_ptr<FxEventObject> BouncyShieldStompFx;
    std::shared_ptr<FxEventObject> BouncyShieldCollisionFx;
    std::shared_ptr<FxEventObject> BubbleBounceFx;
    KESTREL_FIELDS(ThemeConfigs, StumbleVfx, DeathFx, WaterDeathFx, GuardAndDogEnterFx, GuardAndDogCaughtFx, CoinVfx,
                   BoardChargeVFX, BoardCollisionVFX, StompVfx, StompMildVfx, BouncyShieldStompFx,
                   BouncyShieldCollisionFx, BubbleBounceFx)
};

} // namespace kestrel::run
