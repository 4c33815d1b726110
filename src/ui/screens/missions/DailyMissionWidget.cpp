/*
 * Turns a mission snapshot into one card and carries its claim. An update rebuilds the text and
 * reward widgets first, then picks the look from progress and claim state, which also decides
 * whether a tap counts. A tap passes the mission's id and a grant callback to the owner's action;
 * the callback pays from the positions of the reward widgets, and the card changes to its claimed
 * look after the action returns true. The map of reward widgets by currency ties the two halves
 * together, since it records which rewards are shown and so which are paid.
 */
#include "ui/screens/missions/DailyMissionWidget.h"

#include "core/container/SceneObjectContext.h"
#include "core/features/FeatureFlags.h"
#include "economy/currencies/IPlayerProgressionDataController.h"
#include "gamedata/DataTags.h"
#include "ui/localization/CountFormat.h"
#include "ui/localization/LocalizationHelper.h"
#include "ui/screens/missions/MissionsStrings.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {

namespace Currencies = DataTags::Currencies;

void DailyMissionRewardWidget::ApplyContext(const Context& context) {
    _rewardIcon->Sprite = context.RewardIcon;
    _rewardAmountLabel->SetText(std::to_string(context.RewardAmount));
}

Vec3 DailyMissionRewardWidget::RewardPosition() const {
    return _rewardIcon->Object().Position();
}

void DailyMissionWidget::UpdateWidget(const missions::MissionSnapshot& mission, std::shared_ptr<Sprite> sprite,
                                      ClaimAction onClaim) {
    SetupWidget(mission, std::move(sprite), std::move(onClaim));
    SetMissionState(mission.Progress.Progress, mission.Data.AmountToComplete, mission.IsComplete(),
                    mission.IsClaimed());
    // Set after SetMissionState, so that a card reused for another mission does not keep the
    // breadcrumb of the one before.
    _breadCrumb->SetActive(mission.IsComplete() && !mission.IsClaimed());
}

// Goes straight to the progress look instead of through SetMissionState, so that Unlock is the one
// animation played and Reset does not compete with it.
void DailyMissionWidget::UnlockWidget(const missions::MissionSnapshot& mission, std::shared_ptr<Sprite> sprite,
                                      ClaimAction onClaim) {
    SetupWidget(mission, std::move(sprite), std::move(onClaim));
    SetProgressUI(mission.Progress.Progress, mission.Data.AmountToComplete);
    ShowRewards(true);
    Trigger("Unlock");
}

// Clearing the ready flag makes OnClaimClicked ignore taps. _mission keeps its last value, so it
// is IsLocked, not MissionId, that tells whether the slot is open.
void DailyMissionWidget::SetWidgetAsLockedWithRequiredPlayerLevel(int playerLevel) {
    _locked = true;
    _isReadyToBeClaimed = false;
    _missionContent->SetActive(false);
    _lockedContent->SetActive(true);
    _breadCrumb->SetActive(false);
    _lockedPlayerLevelRequiredText->SetText(
        LocalizationHelper::GetStringFormat(MissionsStrings::LockedLevel, playerLevel));
    Trigger("Lock");
}

void DailyMissionWidget::SetEmpty() {
    _completedBar->SetActive(false);
    _progressBar->SetActive(false);
    _claimButton->Interactable = false;
}

void DailyMissionWidget::SetupWidget(const missions::MissionSnapshot& mission, std::shared_ptr<Sprite> sprite,
                                     ClaimAction onClaim) {
    _locked = false;
    _mission = mission;
    _onClaimAction = std::move(onClaim);
    _missionContent->SetActive(true);
    _lockedContent->SetActive(false);
    _missionImage->Sprite = std::move(sprite);
    // The mission's localization id is put into the Description pattern to make the key, and the
    // amount then goes into the string found under that key.
    _descriptionText->SetText(
        LocalizationHelper::GetStringFormat(Format(MissionsStrings::Description, mission.Data.LocalizationId.Text()),
                                            ToText(mission.Data.AmountToComplete, "N0")));

    // Old widgets go before new ones are made, or a second update would add its rewards behind the
    // first one's.
    ClearRewards();
    // Experience is a separate number in the mission data, not an entry of Rewards. AddReward
    // files it under Currencies::XP, where PresentRewards looks for its starting position.
    AddReward(Currencies::XP, mission.Data.XP);
    for (const gamedata::Reward& reward : mission.Data.Rewards) {
        // Leaving the points out here also keeps them out of the map, and PresentRewards pays no
        // reward whose currency is missing there.
        if (reward.RewardType == Currencies::SeasonPoint && !FeatureFlags::IsEnabled(Feature::SeasonPass)) {
            continue;
        }
        // A later reward of one currency takes the entry; both are shown.
        _dailyMissionRewardWidgets[reward.RewardType] = AddReward(reward.RewardType, reward.Value);
    }
    // Undoes SetEmpty, which turns the button off.
    _claimButton->Interactable = true;
}

// Copies the template into the container and records the copy twice: in the list, which
// ClearRewards uses to destroy it, and in the map, which gives the position for its currency.
Ref<DailyMissionRewardWidget> DailyMissionWidget::AddReward(DataTag currency, int amount) {
    const Ref<DailyMissionRewardWidget> widget =
        Instantiate(_dailyMissionRewardWidget->Object(), _rewardsContainer)->GetComponent<DailyMissionRewardWidget>();
    widget->Object().SetLocalScale(Vec3(1));
    widget->Object().SetActive(true);
    widget->ApplyContext(
        {_spritesProvider->GetSprite(_spritesProvider->GetCurrencySpriteReferences(currency)), amount});
    _rewardWidgets.push_back(widget);
    _dailyMissionRewardWidgets[currency] = widget;
    return widget;
}

void DailyMissionWidget::ClearRewards() {
    // Goes through the list and not the map, because two rewards of one currency have two widgets
    // but a single map entry; the first would otherwise stay on the card.
    for (const Ref<DailyMissionRewardWidget>& widget : _rewardWidgets) {
        if (widget) {
            Destroy(widget->Object());
        }
    }
    _rewardWidgets.clear();
    _dailyMissionRewardWidgets.clear();
}

void DailyMissionWidget::SetMissionState(int progress, int goal, bool completed, bool claimed) {
    _isReadyToBeClaimed = false;
    // Claimed is tested before completed because both can be true: a mission at 10 of 10 that has
    // been paid must not offer its claim again.
    if (claimed) {
        StateClaim();
        Trigger("Claimed");
    } else if (completed) {
        _completedBar->SetActive(true);
        _progressBar->SetActive(false);
        _claimedMark->SetActive(false);
        ShowRewards(true);
        _claimButtonText->SetText(Localization::GetString(MissionsStrings::RewardClaim));
        Trigger("ReadyForClaim");
        // This is the one place that makes the card claimable; each other path through this method
        // leaves the flag false.
        _isReadyToBeClaimed = true;
    } else {
        SetProgressUI(progress, goal);
        ShowRewards(true);
        Trigger("Reset");
    }
}

void DailyMissionWidget::SetProgressUI(int progress, int goal) {
    _completedBar->SetActive(false);
    _progressBar->SetActive(true);
    _claimedMark->SetActive(false);
    _progressSlider->SetMinValue(0);
    // The range is set before the value, so that the progress is placed against this mission's
    // goal and not the previous one's.
    _progressSlider->SetMaxValue(static_cast<float>(goal));
    _progressSlider->SetValueWithoutNotify(static_cast<float>(progress));
    _progressText->SetText(CountFormat(progress, goal));
}

void DailyMissionWidget::StateClaim() {
    _completedBar->SetActive(false);
    _progressBar->SetActive(false);
    _claimedMark->SetActive(true);
    ShowRewards(false);
    _breadCrumb->SetActive(false);
    _claimButtonText->SetText(Localization::GetString(MissionsStrings::RewardClaimed));
}

void DailyMissionWidget::ShowRewards(bool shown) {
    _rewardsContainer->SetActive(shown);
}

void DailyMissionWidget::OnClaimClicked() {
    if (!_isReadyToBeClaimed) {
        return;
    }
    // Cleared before the action runs, so a second tap during or after it does nothing. If the
    // claim is refused the flag stays false until an update finds the mission ready.
    _isReadyToBeClaimed = false;
    // A copy, so that the id passed on holds even if the action gives this card another mission
    // while it runs.
    const missions::MissionSnapshot mission = _mission;
    const bool claimed =
        _onClaimAction &&
        _onClaimAction(mission.Id(), [this](const missions::MissionSnapshot& granted) { PresentRewards(granted); });
    if (!claimed) {
        // Another card, an advert refresh or a reset took this mission away: nothing was paid.
        return;
    }
    // Comes after the action because it hides the rewards container, while the grant reads the
    // positions of the widgets in it.
    StateClaim();
    Trigger("Claim");
}

// Runs as the grant of a claim and pays from the snapshot it is handed, not from _mission. Two
// rewards of one currency, say 50 and 20, are paid as two amounts, both starting at the later
// widget.
void DailyMissionWidget::PresentRewards(const missions::MissionSnapshot& mission) {
    // A currency without a living widget starts from the card itself, so a missing icon does not
    // stop the payment.
    const auto from = [this](DataTag currency) {
        const auto found = _dailyMissionRewardWidgets.find(currency);
        return found != _dailyMissionRewardWidgets.end() && found->second ? found->second->RewardPosition()
                                                                          : Object().Position();
    };
    _playerProgressionDataController->AddXPWithInterpolationFromPosition(mission.Data.XP, from(Currencies::XP),
                                                                         profile::XpSource::DailyMission);
    for (const gamedata::Reward& reward : mission.Data.Rewards) {
        if (!_dailyMissionRewardWidgets.contains(reward.RewardType)) {
            continue;
        }
        // Season points have a call of their own; the remaining currencies share one that takes
        // the currency as an argument.
        if (reward.RewardType == Currencies::SeasonPoint) {
            _playerProgressionDataController->AddSeasonPointsWithInterpolationFromPosition(reward.Value,
                                                                                           from(reward.RewardType));
        } else {
            _playerProgressionDataController->AddCurrencyWithInterpolationFromPosition(reward.RewardType, reward.Value,
                                                                                       from(reward.RewardType));
        }
    }
}

void DailyMissionWidget::Trigger(std::string_view state) {
    if (_animator) {
        _animator->Play(AnimatorId(state));
    }
}

void DailyMissionWidget::OnEnable() {
    _click = _claimButton->Clicked.Subscribe([this] { OnClaimClicked(); });
}

void DailyMissionWidget::OnDisable() {
    _click.Reset();
}

} // namespace kestrel::ui
