#pragma once

#include "economy/rewards/RewardService.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/UIParticles.h"
#include "ui/library/UILayouts.h"
#include "ui/widgets/counts/Interpolators.h"
#include "ui/widgets/topbar/CurrencyBarWidget.h"

namespace kestrel::profile {
class IProfileService;
}

namespace kestrel::ui {

struct RewardContext : UIActivationContext {
    economy::RewardLayoutData LayoutData;
    economy::ClaimResult ClaimResult;
    Ref<CurrencyBarWidget> CurrencyBar;
    Ref<UIRect> Anchor; ///< The bar's counter for this currency.
    std::function<void()> OnTapAction;
    std::function<void()> OnClosedRewardAction;
    /// As though seen and closed: the bar counts the reward at once.
    void CannotShow() const override;
};

/// Presents a reward that is already in the wallet. A tap sends it to the currency bar, whose counter runs up as the
/// "Hide" clip moves `CurrencyCounterInterpolator.Blend`; the widget closes when the counter has caught up.
class RewardWidget : public Component {
public:
    using Dependencies = Needs<profile::IProfileService&>;
    explicit RewardWidget(profile::IProfileService& profileService) : _profileService(profileService) {}
    /// The pattern in a template, which is only copied.
    RewardWidget() = default;

    virtual void ApplyContext(const RewardContext& rewardContext);
    virtual void OnClaim(const economy::ClaimResult& claimResult);
    /// As a tap on the widget does, for a tap beside it; once a showing, as that is.
    void Claim() { _claimButton->Click(); }
    void HideReward();
    /// Moves the widget into an overview of rewards, where closing leaves it visible.
    void ConvertToPreview(const Ref<SceneObject>& overviewRoot, float scale);
    virtual void ShowPreview();
    virtual void CloseWidget();

    void Update() override;
    void OnDisable() override { _claims.Reset(); }

    KESTREL_FIELDS(_particleSystem, _particleAnchor, _claimButton, _amount, _titleText, _portraitImage, _currencyImage,
                   _animator, _currencyCounterInterpolator)
    KESTREL_METHODS(&RewardWidget::CloseWidget)

protected:
    /// Shows what all rewards have, and waits for the tap.
    void Present(const RewardContext& rewardContext, const std::string& amountText);
    void TellTapped() const;

    Ref<Animator> _animator;
    ServiceRef<profile::IProfileService> _profileService;
    bool _isInterpolatorEnabled = false;

private:
    [[nodiscard]] int WalletAmount() const;

    Ref<UIParticles> _particleSystem;
    Ref<UIRect> _particleAnchor;
    Ref<Button> _claimButton;
    Ref<Label> _amount;
    Ref<Label> _titleText;
    Ref<Image> _portraitImage;
    Ref<Image> _currencyImage;
    NumberInterpolator _currencyCounterInterpolator;
    RewardContext _currentRewardContext;
    bool _isUsedAsPreview = false;
    bool _claimed = false;
    Subscription _claims;
};

/// Tokens of a rider or a board. Its "Show" clip moves `SliderInterpolator.Blend`, and a tap closes it at once.
class TokenRewardWidget final : public RewardWidget {
public:
    using RewardWidget::RewardWidget;
    void ApplyContext(const RewardContext& rewardContext) override;
    void OnClaim(const economy::ClaimResult& claimResult) override;
    void ShowPreview() override;
    void CloseWidget() override;

    void Update() override;

    KESTREL_FIELDS_AFTER(RewardWidget, _upgradeIcon, _slider, _sliderText, _rewardNameText, _fullBar,
                         _sliderInterpolator)

private:
    Ref<SceneObject> _upgradeIcon;
    Ref<Slider> _slider;
    Ref<Label> _sliderText;
    Ref<Label> _rewardNameText;
    Ref<Graphic> _fullBar; ///< Enabled once the bar is full.
    NumberInterpolator _sliderInterpolator;
    bool _hasReachedMaxLevel = false;
    bool _hasTokensToUpgrade = false;
};

/// The permanent run bonus, before and after. Its "Hide" clip must call `CloseWidget`.
class GlobalBonusRewardWidget final : public RewardWidget {
public:
    using RewardWidget::RewardWidget;
    void ApplyContext(const RewardContext& rewardContext) override;
    void OnClaim(const economy::ClaimResult& claimResult) override;

    KESTREL_FIELDS_AFTER(RewardWidget, _textGlobalRunBonusPrevious, _textGlobalRunBonusCurrent,
                         _textGlobalRunBonusAdded)

private:
    Ref<Label> _textGlobalRunBonusPrevious;
    Ref<Label> _textGlobalRunBonusCurrent;
    Ref<Label> _textGlobalRunBonusAdded;
};

/// A row of a reward screen's table: which widget presents a base currency.
struct CurrencyToReward {
    DataTag Currency;
    Ref<RewardWidget> Template;
    KESTREL_FIELDS(Currency, Template)
};

} // namespace kestrel::ui
