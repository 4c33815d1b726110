/*
 * Shows a reward and runs counters up to totals that already include it. ApplyContext fills the
 * widget through Present, which stores the context and readies the button for one tap; the tap
 * leads to the virtual OnClaim, and CloseWidget ends the showing with the context's closing
 * action. The base widget counts on the currency bar after the tap and closes when the count ends.
 * The token widget counts from ApplyContext on and closes on the tap, while the bonus widget
 * leaves closing to its clip.
 */
#include "ui/widgets/RewardWidgets.h"

#include "core/util/UIRectExtensions.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/DataTags.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileService.h"
#include "ui/localization/CountFormat.h"
#include "ui/localization/LocalizationHelper.h"
#include "ui/sprites/SpriteToShow.h"

namespace kestrel::ui {

void RewardContext::CannotShow() const {
    // Only coins and keys are settled here, but the closing action runs for every kind of reward.
    // OnTapAction is not called, as nobody tapped.
    if (ClaimResult.ClaimType == DataTags::Currencies::Coin || ClaimResult.ClaimType == DataTags::Currencies::Key) {
        economy::CurrencyPresenter::RemoveUnclaimedCurrency(ClaimResult);
    }
    if (OnClosedRewardAction) {
        OnClosedRewardAction();
    }
}

void RewardWidget::ApplyContext(const RewardContext& rewardContext) {
    // Plain, as the season pass's tiers write the same reward.
    Present(rewardContext, ToText(rewardContext.LayoutData.Amount));
    // A wallet of 150 after a reward of 50 counts from 100 to 150. This must follow Present, which
    // stores the context that WalletAmount reads.
    _currencyCounterInterpolator = {SaturatingDifference(WalletAmount(), rewardContext.LayoutData.Amount),
                                    WalletAmount()};
}

void RewardWidget::Present(const RewardContext& rewardContext, const std::string& amountText) {
    const economy::RewardLayoutData& reward = rewardContext.LayoutData;
    _currentRewardContext = rewardContext;
    const std::string subject = DataTags::NameOf(reward.RewardDataTag);
    _particleSystem->Sprite = SpriteToShow(*_particleSystem, reward.CurrencyMaterial, subject);
    _amount->SetText(amountText);
    _titleText->SetText(reward.Title);
    _currencyImage->Sprite = SpriteToShow(*_currencyImage, reward.CurrencyIcon, subject);
    _portraitImage->Sprite = SpriteToShow(*_portraitImage, reward.PortraitSprite, subject);
    // One claim a showing: a second tap would start the count again, and the widget would never close.
    _claimed = false;
    // The handler holds its own copy of the claim, as the caller's context may be gone by the time
    // of the tap.
    _claims = _claimButton->Clicked.Subscribe([this, claim = rewardContext.ClaimResult] {
        if (!std::exchange(_claimed, true)) {
            OnClaim(claim);
        }
    });
    _animator->SetTrigger("Show");
}

void RewardWidget::OnClaim(const economy::ClaimResult& claimResult) {
    _particleAnchor->SetAnchoredPosition(
        UIRectExtensions::SwitchToRect(*_currentRewardContext.Anchor, *_particleAnchor));
    TellTapped();
    economy::CurrencyPresenter::RemoveUnclaimedCurrency(claimResult);
    HideReward();
}

void RewardWidget::TellTapped() const {
    if (const auto action = _currentRewardContext.OnTapAction) {
        action();
    }
}

void RewardWidget::HideReward() {
    _animator->SetTrigger("Hide");
    _isInterpolatorEnabled = true;
}

void RewardWidget::Update() {
    if (!_isInterpolatorEnabled) {
        return;
    }
    const int value = _currencyCounterInterpolator.Update();
    _currentRewardContext.CurrencyBar->UpdateCurrency(_currentRewardContext.LayoutData.RewardDataTag, value);
    // A wallet that has grown since is never caught up with, so the end of the count closes the widget too.
    if (value >= WalletAmount() || _currencyCounterInterpolator.IsFinished()) {
        // Switched off before closing, so that this count cannot close the widget again on the
        // next frame.
        _isInterpolatorEnabled = false;
        CloseWidget();
    }
}

void RewardWidget::CloseWidget() {
    // The first close uses up the preview mark: it leaves the widget visible, and a later close
    // hides it.
    if (!std::exchange(_isUsedAsPreview, false)) {
        Object().SetActive(false);
    }
    // Called last and through a copy, so the action may apply the next context to this same
    // widget, which overwrites the stored one.
    if (const auto action = _currentRewardContext.OnClosedRewardAction) {
        action();
    }
}

void RewardWidget::ConvertToPreview(const Ref<SceneObject>& overviewRoot, float scale) {
    _particleSystem->Object().SetActive(false);
    Object().SetParent(overviewRoot, false);
    Object().SetLocalScale(Vec3(scale));
    Object().SetLocalPosition(Vec3(0));
    _isUsedAsPreview = true;
}

void RewardWidget::ShowPreview() {
    _animator->SetTrigger("ShowOverview");
}

int RewardWidget::WalletAmount() const {
    return _profileService->PlayerProfile()
        .ShopProfile()
        .GetOrAddCurrency(_currentRewardContext.LayoutData.RewardDataTag)
        .Count;
}

void TokenRewardWidget::ApplyContext(const RewardContext& rewardContext) {
    const economy::RewardLayoutData& reward = rewardContext.LayoutData;
    Present(rewardContext, Format("+{0}", reward.Amount));
    _rewardNameText->SetText(reward.RewardName);
    _hasReachedMaxLevel = reward.HasReachedMaxLevel;
    _hasTokensToUpgrade = reward.CurrentTokenAmount >= reward.UpgradeTokenCost;
    // The current amount includes the reward: 30 tokens after a reward of 10 count from 20 to 30,
    // on a bar that ends at the upgrade cost.
    _sliderInterpolator = {SaturatingDifference(reward.CurrentTokenAmount, reward.Amount), reward.CurrentTokenAmount};
    _slider->SetMaxValue(static_cast<float>(reward.UpgradeTokenCost));
    _slider->SetValue(static_cast<float>(_sliderInterpolator.Begin));
    _isInterpolatorEnabled = true;
}

// Neither settles unclaimed currency nor starts the currency bar's counter, unlike the base.
void TokenRewardWidget::OnClaim(const economy::ClaimResult&) {
    _animator->SetTrigger("Hide");
    TellTapped();
    CloseWidget();
}

void TokenRewardWidget::Update() {
    if (!_isInterpolatorEnabled) {
        return;
    }
    const int tokens = _sliderInterpolator.Update();
    _slider->SetValue(static_cast<float>(tokens));
    _sliderText->SetText(
        _hasReachedMaxLevel
            ? LocalizationHelper::GetString(LocalizationHelper::Tab::UI, "screen_rider_selection", "rider_max_level")
            : CountFormat(tokens, static_cast<std::int64_t>(_slider->MaxValue()), CountSpacing::Spaced));
    // The bar's maximum is the upgrade cost, so at a cost of 40 this waits until the count shows
    // 40. The icon goes by the final amount, not by the count.
    if (_slider->MaxValue() <= static_cast<float>(tokens)) {
        _fullBar->SetEnabled(true);
        _upgradeIcon->SetActive(_hasTokensToUpgrade);
    }
}

void TokenRewardWidget::ShowPreview() {
    RewardWidget::ShowPreview();
    // A Blend of 1 stands for the end of the count. The flag is raised for this one Update, which
    // would otherwise return early, and then lowered so that the preview stands still.
    _sliderInterpolator.Blend = 1;
    _isInterpolatorEnabled = true;
    Update();
    _isInterpolatorEnabled = false;
}

void TokenRewardWidget::CloseWidget() {
    // Comes before the base call, whose closing action may apply a new context and so raise the
    // flag again.
    _isInterpolatorEnabled = false;
    RewardWidget::CloseWidget();
}

void GlobalBonusRewardWidget::ApplyContext(const RewardContext& rewardContext) {
    const int bonus = _profileService->PlayerProfile().ProgressionProfile().GlobalRunBonus();
    // The profile's bonus already includes the reward: a bonus of 12 with 5 added reads 7, 12 and
    // +5.
    _textGlobalRunBonusPrevious->SetText(ToText(SaturatingDifference(bonus, rewardContext.LayoutData.Amount)));
    _textGlobalRunBonusCurrent->SetText(ToText(bonus));
    _textGlobalRunBonusAdded->SetText(Format("+{0}", rewardContext.LayoutData.Amount));
    RewardWidget::ApplyContext(rewardContext);
}

void GlobalBonusRewardWidget::OnClaim(const economy::ClaimResult&) {
    TellTapped();
    // HideReward is not used, as it would also start the base count, whose end closes the widget
    // by itself.
    _animator->SetTrigger("Hide");
}

} // namespace kestrel::ui
