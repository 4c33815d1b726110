#pragma once

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/canvas/graphics/Image.h"
#include "gamedata/DataTag.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/library/UITouchable.h"
#include "ui/widgets/PlayerLevelXPWidget.h"

namespace kestrel::ads {
class IDailyAdRewardService;
}
namespace kestrel::gamedata {
struct LadderCollection;
struct PlayerLadder;
struct RiderCollection;
} // namespace kestrel::gamedata
namespace kestrel::profile {
class IPlayerLevelService;
}
namespace kestrel::economy {
class CharactersDataConfig;
}
namespace kestrel::run {
using economy::CharactersDataConfig;
class IGameModeService;
struct SharedData;
} // namespace kestrel::run

namespace kestrel::ui {

/// The home screen. A button is hidden when the layout lacks the screen that it leads to.
class ScreenMain final : public UIScreenOf<ScreenMain>, public IWithRefreshOnLayoutChange, public IInjectable {
public:
    /// `UIShowHomeScreenSystem` starts the run.
    [[nodiscard]] Signal<>& onTapToStartTouched() const { return _tapToStartTouchable->Touched; }
    void UpdateScreen();

    void Awake() override;
    void OnEnable() override;
    void Start() override { _animator->Advance(0); }
    void OnDisable() override;
    void OnDestroy() override { _spriteHandle.Release(); }
    void OnLayoutRefresh() override { UpdateScreen(); }
    void InjectMembers(Injector& injector) override;

    KESTREL_FIELDS_AFTER(UIScreen, _animator, _animatorTag, _playerLevelXPWidget, _highscore, _highScoreRootRect,
                         _portrait, _btnScoreLadder, _btnPlayerScoreLadder, _btnSettingsMenu, _btnDailyAdRewards,
                         _tapToStartTouchable, _scoreLadderBreadCrumb, _playerLadderBreadCrumb,
                         _dailyAdRewardBreadCrumb)

private:
    void LeadTo(Button& button, DataTag screen);
    Task<> UpdatePortrait();
    [[nodiscard]] bool CheckLadderReward() const;
    [[nodiscard]] bool CheckPlayerLadder() const;
    [[nodiscard]] bool CheckDailyAdReward() const;

    Ref<Animator> _animator;
    DataTag _animatorTag;
    Ref<PlayerLevelXPWidget> _playerLevelXPWidget;
    Ref<Label> _highscore;
    Ref<UIRect> _highScoreRootRect;
    Ref<Image> _portrait;
    Ref<Button> _btnScoreLadder;
    Ref<Button> _btnPlayerScoreLadder;
    Ref<Button> _btnSettingsMenu;
    Ref<Button> _btnDailyAdRewards;
    Ref<UITouchable> _tapToStartTouchable;
    Ref<SceneObject> _scoreLadderBreadCrumb;
    Ref<SceneObject> _playerLadderBreadCrumb;
    Ref<SceneObject> _dailyAdRewardBreadCrumb;

    const RiderCollection* _riderCollection = nullptr;
    const LadderCollection* _ladderCollection = nullptr;
    const PlayerLadder* _playerLadderCollection = nullptr;
    profile::IPlayerLevelService* _levelService = nullptr;
    run::SharedData* _sharedData = nullptr;
    const run::CharactersDataConfig* _characters = nullptr;
    run::IGameModeService* _gameModeService = nullptr;
    ads::IDailyAdRewardService* _dailyAdRewardService = nullptr; ///< Null while that feature is off.

    AssetHandle _spriteHandle;
    DataTag _lastPortraitTag; ///< The rider whose portrait is shown or on its way.
};

} // namespace kestrel::ui
