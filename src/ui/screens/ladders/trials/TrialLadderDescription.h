#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/Curve.h"
#include "ui/sprites/UISpritesConfig.h"

namespace kestrel::ui {

struct ColorPair {
    engine::Color Color = engine::Color::White;
    engine::Color Glow = engine::Color::White;
    KESTREL_FIELDS(Color, Glow)
};

/// The pieces that a trial ladder is built of: the bands of its steps, their buttons and the rewards in them, their
/// colours, and how the climb after a trial run is timed.
class TrialLadderConfig final : public Asset {
public:
    struct BackgroundTemplates {
        AssetRef Highscore, Experience, Trial;
        KESTREL_FIELDS(Highscore, Experience, Trial)
    };
    struct ButtonTemplates {
        AssetRef Single, Wide;
        KESTREL_FIELDS(Single, Wide)
    };
    struct RewardColors {
        ColorPair Coin, Key, District, Rider, RiderToken, BoardUnlock, BoardToken, GlobalRunBonus, MysteryBox;
        KESTREL_FIELDS(Coin, Key, District, Rider, RiderToken, BoardUnlock, BoardToken, GlobalRunBonus, MysteryBox)
    };
    struct ContentTemplates {
        AssetRef Standard, District, RiderUnlock, BoardUnlock, MysteryBox;
        KESTREL_FIELDS(Standard, District, RiderUnlock, BoardUnlock, MysteryBox)
    };

    BackgroundTemplates Backgrounds;
    ButtonTemplates Buttons;
    RewardColors Colors;
    ContentTemplates ButtonContents;
    float PresentationDuration = 1;
    float PresentationDelay = 0.5f;
    Curve PresentationAnimationCurve = Curve::Linear(0, 0, 1, 1);
    KESTREL_FIELDS(Backgrounds, Buttons, Colors, ButtonContents, PresentationDuration, PresentationDelay,
                   PresentationAnimationCurve)
};

/// What the trial ladder builders read, bound once: the configuration's records with the sprites of the trial ladder.
class TrialLadderDescription {
public:
    TrialLadderDescription(const TrialLadderConfig& config, const UISpritesConfig& spritesConfig)
        : Backgrounds(config.Backgrounds),
          Buttons(config.Buttons),
          Colors(config.Colors),
          Sprites(spritesConfig.TrialLadderSprites),
          ButtonContents(config.ButtonContents),
          PresentationDuration(config.PresentationDuration),
          PresentationDelay(config.PresentationDelay),
          PresentationAnimationCurve(config.PresentationAnimationCurve) {}

    const TrialLadderConfig::BackgroundTemplates Backgrounds;
    const TrialLadderConfig::ButtonTemplates Buttons;
    const TrialLadderConfig::RewardColors Colors;
    const TrialLadderSprites Sprites;
    const TrialLadderConfig::ContentTemplates ButtonContents;
    const float PresentationDuration;
    const float PresentationDelay;
    const Curve PresentationAnimationCurve;
};

} // namespace kestrel::ui
