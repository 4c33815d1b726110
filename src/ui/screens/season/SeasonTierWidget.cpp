/*
 * Draws one tier of the season pass, and the bar that leads to the next tier. Applying a context
 * to a tier destroys the rewards made for the previous one, makes a premium and a free reward from
 * the templates for their types, and sets the animator, the picture and the rail from the tier's
 * state. A tap on a reward is passed on with the tier's stored index and the reward's track.
 */
#include "ui/screens/season/SeasonTierWidget.h"

#include "core/container/SceneObjectContext.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/DataTags.h"

namespace kestrel::ui {
namespace {

using economy::SeasonTierRewardType;
using economy::SeasonTierState;
namespace Currencies = DataTags::Currencies;

constexpr AnimatorId Available = "Available";
constexpr AnimatorId Locked = "Locked";
constexpr AnimatorId Recent = "Recent";
constexpr AnimatorId PremiumUnlocked = "PremiumUnlocked";

} // namespace

void SeasonTierWidget::ApplyContext(const Context& context) {
    // Without this, applying a second context to the same widget would leave four rewards in it
    // instead of two.
    Clear();
    InstantiateReward(context.premiumRewardContext, premiumRewardContent, SeasonTierRewardType::Premium);
    InstantiateReward(context.freeRewardContext, freeRewardContent, SeasonTierRewardType::Free);
    SetAnimatorTrigger(context);
    _tierImage->Sprite = GetTierSprite(context.State);
    _tierSlider->SetValueWithoutNotify(GetSliderValue(context.State));
    _index = context.TierIndex;
    // The index counts from 0 and the label from 1: index 0 reads "1".
    _tierLevelLabel->SetText(std::to_string(context.TierIndex + 1));
}

void SeasonTierWidget::Clear() {
    for (const Ref<SeasonRewardWidget>& reward : _rewardWidgetInstances) {
        if (reward) {
            Destroy(reward->Object());
        }
    }
    _rewardWidgetInstances.clear();
}

void SeasonTierWidget::InstantiateReward(const SeasonRewardWidgetContext& rewardContext, const Ref<SceneObject>& parent,
                                         SeasonTierRewardType type) {
    const Ref<SeasonRewardWidget> reward =
        core::InstantiateWithContext(Object().GetComponentInParent<core::IContext>()->Container(),
                                     GetRewardTemplate(rewardContext.RewardTypeDataTag)->Object(), parent, false)
            ->GetComponent<SeasonRewardWidget>();
    reward->Object().SetActive(true);
    // The track is fixed when the reward is made, but the index is read at the tap, so it is the
    // one that ApplyContext stored last.
    reward->OnClickEvent.Add([this, type] { OnClaimRewardEvent.Raise(_index, type); });
    // Works whether or not the new reward has woken, since SetContext collects its components
    // itself.
    reward->SetContext(rewardContext);
    _rewardWidgetInstances.push_back(reward);
}

// Every type without a template of its own falls back to the currency template.
const Ref<SeasonRewardWidget>& SeasonTierWidget::GetRewardTemplate(DataTag rewardType) const {
    return rewardType == Currencies::BoardUnlock        ? _boardUnlockRewardTemplate
           : rewardType == Currencies::RiderUnlock      ? _riderUnlockRewardTemplate
           : rewardType == Currencies::MysteryBoxUnlock ? _mysteryBoxRewardTemplate
                                                        : _currencyRewardTemplate;
}

const std::shared_ptr<Sprite>& SeasonTierWidget::GetTierSprite(SeasonTierState state) const {
    return state == SeasonTierState::Locked     ? _lockedTierSprite
           : state == SeasonTierState::Unlocked ? _unlockedTierSprite
                                                : _currentTierSprite;
}

float SeasonTierWidget::GetSliderValue(SeasonTierState state) {
    // A locked tier has an empty rail and an unlocked one a full rail; the remaining state, the
    // current tier, stops halfway at 0.5.
    return state == SeasonTierState::Locked ? 0 : state == SeasonTierState::Unlocked ? 1 : 0.5f;
}

AnimatorId SeasonTierWidget::GetAnimatorTrigger(SeasonTierState state) {
    return state == SeasonTierState::Locked ? Locked : state == SeasonTierState::Unlocked ? Available : Recent;
}

void SeasonTierWidget::SetAnimatorTrigger(const Context& context) {
    if (!_animator) {
        return;
    }
    _animator->SetBool(PremiumUnlocked, context.HasPremium);
    _animator->SetTrigger(GetAnimatorTrigger(context.State));
}

void SeasonPassProgressBarWidget::ApplyContext(const Context& context) {
    _progressBar->SetValueWithoutNotify(context.ProgressNormalized);
    _progressBarLabel->SetText(context.Text);
    _nextTierLevelLabel->SetText(context.TierLabel);
}

} // namespace kestrel::ui
