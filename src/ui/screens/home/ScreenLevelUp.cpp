/*
 * Plays the pending levels in a loop that the animation drives. Enabling draws the bar, then each
 * callback takes one level, redraws and triggers another cycle while levels remain. Continuing
 * swaps this screen for the player ladder.
 */
#include "ui/screens/home/ScreenLevelUp.h"

#include "gamedata/DataTags.h"
#include "profile/level/PlayerLevelService.h"

namespace kestrel::ui {
namespace {

constexpr float BaseSpeed = 1.3f;
constexpr AnimatorId LevelUpSpeed = "LevelUpSpeed";
constexpr AnimatorId LevelUpStart = "LevelUpStart";

} // namespace

void ScreenLevelUp::Awake() {
    _button->Clicked.Add([this] { OnContinue(); });
}

void ScreenLevelUp::OnEnable() {
    _speed = BaseSpeed;
    _animator->SetFloat(LevelUpSpeed, 1);
    ShowLevel();
}

void ScreenLevelUp::AnimationCallbackOnLevelUp() {
    _levelService->UpdateLevel();
    // With 0.5 added per level, the first cycle plays at 1, the second at 1.3 * 1.5 = 1.95 and the
    // third at 2.925.
    _speed *= 1 + _speedAddPerLevelUp;
    ShowLevel();

    const bool again = _levelService->HasPendingLevelUp();
    _animator->SetFloat(LevelUpSpeed, again ? _speed : 1);
    if (again) {
        _animator->SetTrigger(LevelUpStart);
    }
}

void ScreenLevelUp::OnContinue() {
    OwnLayout().Hide(DataTags::Screens::LevelUp);
    OwnLayout().Show(DataTags::Screens::ScreenPlayerLadder);
}

void ScreenLevelUp::ShowLevel() {
    // Until the animation takes a level that is due, its bar stands full rather than counting past its end.
    const auto [level, xp, required] = _levelService->HeldAtLevel(_levelService->LevelIndex(), _levelService->XP());
    _playerLevelXPWidget->SetPlayerLevelAndXP(level, xp, required);
}

} // namespace kestrel::ui
