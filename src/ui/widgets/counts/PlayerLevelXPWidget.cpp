/*
 * Shows a level, counted from 1 on screen, with its experience as a bar and as text.
 */
#include "ui/widgets/counts/PlayerLevelXPWidget.h"

#include "engine/base/Format.h"
#include "ui/localization/CountFormat.h"

namespace kestrel::ui {

void PlayerLevelXPWidget::SetPlayerLevelAndXP(int playerLevel, int currentXP, int targetXP) {
    const bool lastLevel = targetXP == 0;
    _levelLabel->SetText(ToText(SaturatingSum(playerLevel, 1)));
    // The last level has a full bar, which also avoids dividing by its target of 0.
    _slider->SetValue(lastLevel ? 1 : static_cast<float>(currentXP) / static_cast<float>(targetXP));
    _progressionLabel->SetText(lastLevel ? Localization::GetString(_maxProgressionText)
                                         : CountFormat(currentXP, targetXP, CountSpacing::Spaced));
    if (_imageOverflow) {
        // Lit when the level's experience is complete, as with 120 of 100.
        _imageOverflow->SetEnabled(!lastLevel && currentXP >= targetXP);
    }
}

} // namespace kestrel::ui
