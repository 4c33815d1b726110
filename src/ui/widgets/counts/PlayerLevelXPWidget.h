#pragma once

#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"
#include "ui/localization/Localize.h"

namespace kestrel::ui {

/// The player's level with a bar of experience.
class PlayerLevelXPWidget final : public Component {
public:
    /// `playerLevel` counts from 0. A target of 0 marks the last level.
    void SetPlayerLevelAndXP(int playerLevel, int currentXP, int targetXP);

    KESTREL_FIELDS(_levelLabel, _progressionLabel, _slider, _imageOverflow, _maxProgressionText)

private:
    Ref<Label> _levelLabel;
    Ref<Label> _progressionLabel;
    Ref<Slider> _slider;
    Ref<Graphic> _imageOverflow;
    LocalizationKey _maxProgressionText;
};

} // namespace kestrel::ui
