#pragma once

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/canvas/graphics/Image.h"
#include "gamedata/DataTag.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/library/UITouchable.h"
#include "ui/screens/season/SeasonPassHomeWidget.h"
#include "ui/widgets/counts/PlayerLevelXPWidget.h"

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
class ISeasonPassService;
class IUnlockService;
} // namespace kestrel::economy
namespace kestrel::run {
using economy::CharactersDataConfig;
class IGameModeService;
struct SharedData;
} // namespace kestrel::run

namespace kestrel::ui {

/// The home screen. A button is hidden when the layout lacks the screen that it leads to.
class ScreenMain final : public UIScreenOf<ScreenMain>, public IWithRefreshOnLayoutChange {
public:
    using Dependencies =
        Needs<const RiderCollection&, const LadderCollection&, const PlayerLadder&, profile::IPlayerLevelService&,
              run::SharedData&, const run::CharactersDataConfig&, run::IGameModeService&, ads::IDailyAdRewardService&,
              economy::ISeasonPassService&, const economy::IUnlockService&>;
    ScreenMain(const RiderCollection& riderCollection, const LadderCollection& ladderCollection,
               const PlayerLadder& playerLadderCollection, profile::IPlayerLevelService& levelService,
               run::SharedData& sharedData, const run::CharactersDataConfig& characters,
               run::IGameModeService& gameModeService, ads::IDailyAdRewardService& dailyAdRewardService,
               economy::ISeasonPassService& seasonPassService, const economy::IUnlockService& unlockService)
        : _riderCollection(riderCollection),
          _ladderCollection(ladderCollection),
          _playerLadderCollection(playerLadderCollection),
          _levelService(levelService),
          _sharedData(sharedData),
          _characters(characters),
          _gameModeService(gameModeService),
          _dailyAdRewardService(dailyAdRewardService),
          _seasonPassService(seasonPassService),
          _unlockService(unlockService) {}
    /// The pattern in a template, which is only copied.
    ScreenMain() = default;

    /// `UIShowHomeScreenSystem` starts the run.
    [[nodiscard]] Signal<>& onTapToStartTouched() const { return _tapToStartTouchable->Touched; }
    void UpdateScreen();
    /// Whether the button that leads to the screen shows its marker of news.
    [[nodiscard]] bool IsMarked(DataTag screen) const;

    void Awake() override;
    void OnEnable() override;
    void Start() override { _animator->Advance(0); }
    void OnDisable() override;
    void OnDestroy() override {
        _spriteHandle.Release();
        _loadingHandle.Release();
    }
    void OnLayoutRefresh() override { UpdateScreen(); }

    KESTREL_FIELDS_AFTER(UIScreen, _animator, _animatorTag, _playerLevelXPWidget, _highscore, _highScoreRootRect,
                         _portrait, _btnScoreLadder, _btnPlayerScoreLadder, _btnSettingsMenu, _btnDailyAdRewards,
                         _tapToStartTouchable, _scoreLadderBreadCrumb, _playerLadderBreadCrumb,
                         _dailyAdRewardBreadCrumb, _seasonPassHomeWidget)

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
    Ref<SeasonPassHomeWidget> _seasonPassHomeWidget;

    ServiceRef<const RiderCollection> _riderCollection;
    ServiceRef<const LadderCollection> _ladderCollection;
    ServiceRef<const PlayerLadder> _playerLadderCollection;
    ServiceRef<profile::IPlayerLevelService> _levelService;
    ServiceRef<run::SharedData> _sharedData;
    ServiceRef<const run::CharactersDataConfig> _characters;
    ServiceRef<run::IGameModeService> _gameModeService;
    ServiceRef<ads::IDailyAdRewardService> _dailyAdRewardService; ///< Has no gifts while that feature is off.
    ServiceRef<economy::ISeasonPassService> _seasonPassService;
    ServiceRef<const economy::IUnlockService> _unlockService;
    std::optional<SeasonPassHomePresenter> _seasonPassHomePresenter; ///< Made once the entry is known.
    Subscription _seasonPassClick;
    bool _seasonPassShown = false; ///< Until the entry hides itself for want of a season.

    AssetHandle _spriteHandle;  ///< The portrait shown.
    AssetHandle _loadingHandle; ///< The portrait on its way, which replaces it.
    DataTag _lastPortraitTag;   ///< The rider whose portrait is shown or on its way.
    DataTag _shownPortraitTag;  ///< The rider whose portrait is shown.
};

} // namespace kestrel::ui
