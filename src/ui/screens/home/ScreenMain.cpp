/*
 * Fills the home screen with the highscore, level bar, rider portrait and markers of news, and
 * wires its buttons to other screens of the same layout. Awake must run first, since it builds the
 * season pass presenter that UpdateScreen refreshes. OnEnable and each layout refresh then go
 * through UpdateScreen, which reads the profile and services afresh. The portrait alone arrives
 * later, from a load that may be overtaken by a change of rider or by the screen's end.
 */
#include "ui/screens/home/ScreenMain.h"

#include "ads/service/DailyAdRewardService.h"
#include "core/features/FeatureFlags.h"
#include "economy/season/SeasonPassService.h"
#include "economy/unlocks/UnlockService.h"
#include "engine/base/Format.h"
#include "gamedata/DataTags.h"
#include "gamedata/Queries.h"
#include "profile/PlayerProfile.h"
#include "profile/level/PlayerLevelService.h"
#include "run/character/CharacterConfigs.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/SharedData.h"
#include "run/timeline/TimelineEvents.h"

namespace kestrel::ui {

namespace Screens = DataTags::Screens;

void ScreenMain::Awake() {
    LeadTo(*_btnScoreLadder, Screens::ScoreLadder);
    LeadTo(*_btnPlayerScoreLadder, Screens::ScreenPlayerLadder);
    LeadTo(*_btnSettingsMenu, Screens::Settings);
    LeadTo(*_btnDailyAdRewards, Screens::DailyAdRewards);
    // This has to follow LeadTo, which switches the button on whenever the layout contains its
    // screen.
    if (!FeatureFlags::IsEnabled(Feature::DailyAdRewards)) {
        _btnDailyAdRewards->Object().SetActive(false);
    }
    _seasonPassHomePresenter.emplace(*_seasonPassService, *_unlockService, _seasonPassHomeWidget);
}

void ScreenMain::LeadTo(Button& button, DataTag screen) {
    button.Object().SetActive(OwnLayout().Contains(screen));
    button.Clicked.Add([this, screen] { OwnLayout().Show(screen); });
}

void ScreenMain::OnEnable() {
    // The timeline knows the animator by its tag while the screen is enabled; OnDisable withdraws
    // it under the same tag.
    _sharedData->TimelineEvents.Push(run::AddTimelineAnimatorEvent{_animatorTag, _animator});
    // Decided before UpdateScreen runs below, because that refreshes the presenter by this flag.
    _seasonPassShown = FeatureFlags::IsEnabled(Feature::SeasonPass) && OwnLayout().Contains(Screens::SeasonPass);
    _seasonPassHomeWidget->SetActive(_seasonPassShown);
    if (_seasonPassShown) {
        _seasonPassClick =
            _seasonPassHomeWidget->OnClickEvent.Subscribe([this] { OwnLayout().Show(Screens::SeasonPass); });
    }
    UpdateScreen();
}

void ScreenMain::OnDisable() {
    _seasonPassClick.Reset();
    _sharedData->TimelineEvents.Push(run::RemoveTimelineAnimatorEvent{_animatorTag});
}

void ScreenMain::UpdateScreen() {
    UpdatePortrait().Forget();

    const auto& progression = _sharedData->Profile->ProgressionProfile();
    const UILayoutCommands layout = OwnLayout();
    _highscore->SetText(ToText(progression.CurrentCharacterHighscore(), "N0"));
    // The ladder button also waits for a first run, and stays away while the level-up screen is
    // up, which leads to the same ladder.
    _btnPlayerScoreLadder->Object().SetActive(layout.Contains(Screens::ScreenPlayerLadder) && progression.Runs() > 0 &&
                                              layout.IsHidden(Screens::LevelUp));
    _scoreLadderBreadCrumb->SetActive(CheckLadderReward());
    _playerLadderBreadCrumb->SetActive(CheckPlayerLadder());
    // A hidden button gets no marker, and the gift service is then not asked at all.
    _dailyAdRewardBreadCrumb->SetActive(_btnDailyAdRewards->Object().ActiveSelf() && CheckDailyAdReward());
    // A level-up that waits to be taken is the level-up screen's to show: until then the bar stands full, as the top
    // bar's does, never past its end.
    const auto [level, xp, required] = _levelService->HeldAtLevel(_levelService->LevelIndex(), _levelService->XP());
    _playerLevelXPWidget->SetPlayerLevelAndXP(level, xp, required);
    if (_seasonPassShown) {
        _seasonPassHomePresenter->Refresh();
    }
    _highScoreRootRect->RebuildLayout();
}

Task<> ScreenMain::UpdatePortrait() {
    const DataTag rider = _gameModeService->Intent().Rider;
    const run::CharacterMetaInfo* character = _characters->GetCharacterMetaByTag(rider);
    if (rider == _lastPortraitTag || !character) {
        co_return;
    }
    // Noted before the load is awaited, so that updates in the meantime do not ask for the same
    // portrait again. Going from rider A to B and back to A does start a new load, since B was
    // noted in between.
    _lastPortraitTag = rider;
    _animator->SetTrigger("RiderChanged");
    // Only the latest load wins: one asked for earlier is released, and comes to nothing.
    _loadingHandle.Release();
    _loadingHandle = PerGame<Assets>().LoadAsync<Sprite>(character->SpriteReferenceMini.Address);

    // The member may be given another rider's load during the wait, so this call keeps its own
    // handle to check afterwards.
    const AssetHandle load = _loadingHandle;
    co_await load.Done();
    // It has been released if the screen has gone, or if another rider's portrait was asked for since.
    if (!load.IsValid()) {
        co_return;
    }
    // The handle is about to become the shown sprite's or be released here. Left in the member, it
    // would be released again by the next load or by OnDestroy, taking the shown portrait with it.
    _loadingHandle = {};
    if (!load.Succeeded()) {
        // The old portrait stays, and the next update tries again.
        load.Release();
        _lastPortraitTag = _shownPortraitTag;
        co_return;
    }
    _portrait->Sprite = load.Result<Sprite>();
    // Released only once its successor is in place, so that the frame never shows an empty portrait.
    _spriteHandle.Release();
    _spriteHandle = load;
    _shownPortraitTag = rider;
}

// A screen without a marker here gives an empty reference and so false. A marker that is on under
// an inactive parent does not count either.
bool ScreenMain::IsMarked(DataTag screen) const {
    const Ref<SceneObject>& marker = screen == Screens::ScoreLadder          ? _scoreLadderBreadCrumb
                                     : screen == Screens::ScreenPlayerLadder ? _playerLadderBreadCrumb
                                     : screen == Screens::DailyAdRewards     ? _dailyAdRewardBreadCrumb
                                     : screen == Screens::SeasonPass         ? _seasonPassHomeWidget->Breadcrumb()
                                                                             : Ref<SceneObject>();
    return marker && marker->ActiveInHierarchy();
}

bool ScreenMain::CheckLadderReward() const {
    profile::PlayerProfile& player = *_sharedData->Profile;
    // One unlocked rider with an unclaimed step is enough. The rider found for the ladder, not the
    // ladder's own tag, selects the claimed rewards and the highscore.
    return std::ranges::any_of(_ladderCollection->RiderLadders, [&](const RiderLadder& ladder) {
        const DataTag rider =
            RiderCollectionHelper::GetRiderOrDefault(_riderCollection->Riders, ladder.DataTag).DataTag;
        return player.RidersProfile().IsRiderUnlocked(rider) &&
               LadderStepExtensions::HasPendingUpgrade(ladder.RiderLadderSteps,
                                                       player.ProgressionProfile().GetRiderLadderClaimedRewards(rider),
                                                       player.RidersProfile().GetHighscore(rider));
    });
}

bool ScreenMain::CheckPlayerLadder() const {
    return LadderStepExtensions::HasPendingUpgrade(
        _playerLadderCollection->PlayerLadderSteps,
        _sharedData->Profile->ProgressionProfile().GetPlayerLadderClaimedRewards(),
        SaturatingSum(_levelService->LevelIndex(), 1));
}

bool ScreenMain::CheckDailyAdReward() const {
    const ads::DailyAdRewardRefreshData gifts = _dailyAdRewardService->GetRefreshData();
    return gifts.ShouldResetTimer || !gifts.HasSeenRewards;
}

} // namespace kestrel::ui
