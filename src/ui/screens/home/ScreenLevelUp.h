#pragma once

#include "engine/animation/Animator.h"
#include "ui/library/UIScreen.h"
#include "ui/widgets/counts/PlayerLevelXPWidget.h"

namespace kestrel::profile {
class IPlayerLevelService;
}

namespace kestrel::ui {

/// Plays one level-up for each pending level, faster every time.
class ScreenLevelUp final : public UIScreen {
public:
    using Dependencies = Needs<profile::IPlayerLevelService&>;
    explicit ScreenLevelUp(profile::IPlayerLevelService& levelService) : _levelService(levelService) {}
    /// The pattern in a template, which is only copied.
    ScreenLevelUp() = default;

    /// The animation calls this once per cycle; it is what takes the level.
    void AnimationCallbackOnLevelUp();
    void OnContinue();

    void Awake() override;
    void OnEnable() override;

    KESTREL_FIELDS_AFTER(UIScreen, _button, _playerLevelXPWidget, _animator, _speedAddPerLevelUp)
    KESTREL_METHODS(&ScreenLevelUp::AnimationCallbackOnLevelUp)

private:
    void ShowLevel();

    Ref<Button> _button;
    Ref<PlayerLevelXPWidget> _playerLevelXPWidget;
    Ref<Animator> _animator;
    float _speedAddPerLevelUp = 0.5f;
    ServiceRef<profile::IPlayerLevelService> _levelService;
    float _speed = 0;
};

} // namespace kestrel::ui
