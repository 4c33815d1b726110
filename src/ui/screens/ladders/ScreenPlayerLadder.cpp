/*
 * Shows the ladder that the player level climbs and claims its rewards. Each enable fills the
 * screen from the profile, and a recorded claim refills the ladder through the callback that
 * UpdateLadder hands to the scroll view. The first run bonus only raises a flag at claim time;
 * OnLayoutRefresh turns it into the tooltip once this screen is visible.
 */
#include "ui/screens/ladders/ScreenPlayerLadder.h"

#include "economy/rewards/RewardService.h"
#include "gamedata/DataTags.h"
#include "profile/PlayerProfile.h"
#include "profile/level/PlayerLevelService.h"
#include "run/flow/SharedData.h"

namespace kestrel::ui {

void ScreenPlayerLadder::Awake() {
    _ladderScrollView->Init(Layout);
}

void ScreenPlayerLadder::OnEnable() {
    SetGlobalBonusTooltipActive(false);
    _tooltipClick = _globalRunBonusTooltipButton->Clicked.Subscribe([this] { ShowGlobalBonusTooltip(); });
    _closeClick = _close->Clicked.Subscribe([this] { OnClose(); });
    UpdateLadder();
    const auto [level, xp, required] = _levelService->HeldAtLevel(_levelService->LevelIndex(), _levelService->XP());
    _playerLevelXPWidget->SetPlayerLevelAndXP(level, xp, required);
    // The layout is rebuilt last, after the steps and the level are filled in, so that it measures
    // the new content.
    _contentRoot->RebuildLayout();
    _contentRoot->RebuildLayout();
}

void ScreenPlayerLadder::OnDisable() {
    _tooltipClick = {};
    _closeClick = {};
}

void ScreenPlayerLadder::UpdateLadder() {
    profile::PlayerProgressionProfile& progression = _sharedData->Profile->ProgressionProfile();
    _textGlobalRunBonus->SetText(std::to_string(progression.GlobalRunBonus()));
    // The player ladder's score is the level's number, one more than its index.
    _ladderScrollView->UpdateLadder(
        _playerLadder->PlayerLadderSteps, progression.GetPlayerLadderClaimedRewards(),
        SaturatingSum(_levelService->LevelIndex(), 1),
        [this](const std::string& id, const gamedata::Reward& reward) { return ClaimReward(id, reward); });
}

LadderClaim ScreenPlayerLadder::ClaimReward(const std::string& id, const gamedata::Reward& reward) {
    LadderClaim claim;
    claim.Recorded = _rewardService->TryClaimPlayerLadderReward(id, reward, claim.Result);
    if (claim.Recorded) {
        UpdateLadder();
    }
    // This check is separate from Recorded, and the type passed on comes from the result the
    // service filled in, not from the reward asked for.
    if (claim.Result.ClaimType != DataTag::None) {
        _textGlobalRunBonus->SetText(std::to_string(_sharedData->Profile->ProgressionProfile().GlobalRunBonus()));
        UpdateShowTooltipFlag(claim.Result.ClaimedReward.RewardType);
    }
    return claim;
}

// Call this after the claim, because it reads the bonus from the profile: going from 1 to 2 sets
// the flag, going from 2 to 3 does not.
void ScreenPlayerLadder::UpdateShowTooltipFlag(DataTag rewardType) {
    // The bonus starts at 1, so 2 is the player's first run-bonus reward.
    if (_sharedData->Profile->ProgressionProfile().GlobalRunBonus() == 2 &&
        rewardType == DataTags::Currencies::GlobalRunBonus) {
        _showGlobalBonusTooltip = true;
    }
}

void ScreenPlayerLadder::OnLayoutRefresh() {
    if (_showGlobalBonusTooltip && OwnLayout().IsShownAndVisible(DataTags::Screens::ScreenPlayerLadder)) {
        // Clearing the flag first lets one refresh use it up; while the screen is not visible, the
        // flag simply waits.
        _showGlobalBonusTooltip = false;
        ShowGlobalBonusTooltip();
    }
}

void ScreenPlayerLadder::ShowGlobalBonusTooltip() {
    SetGlobalBonusTooltipActive(true);
    _globalRunBonusTooltipAnimation->Rewind();
    _globalRunBonusTooltipAnimation->Restart();
}

void ScreenPlayerLadder::SetGlobalBonusTooltipActive(bool active) {
    _globalRunBonusTooltipAnimation->Object().SetActive(active);
}

bool ScreenPlayerLadder::IsTooltipShown() const {
    return _globalRunBonusTooltipAnimation->Object().ActiveSelf();
}

void ScreenPlayerLadder::OnClose() {
    OwnLayout().Hide(DataTags::Screens::ScreenPlayerLadder);
}

} // namespace kestrel::ui
