#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/canvas/graphics/Panel.h"
#include "gamedata/DataTag.h"

namespace kestrel::ui {

using gamedata::DataTag;

/// How a ladder step stands for the player. The "Latest" values mark the step reached or claimed most recently.
enum class RewardState { None = 0, Locked = 1, Claimed = 2, ClaimedLatest = 3, Available = 4, AvailableLatest = 5 };

/// One reward inside a ladder step's button: its picture, its amount or name, and a coloured backing.
class ScoreTierReward final : public Component {
public:
    void Init(DataTag rewardTag, std::string_view localizedText, const std::shared_ptr<Sprite>& currencySprite,
              const std::shared_ptr<Sprite>& portraitSprite, Color color, Color glowColor);
    /// Fades the pictures and drops the backing, for a reward that is had.
    void StateClaimed();
    void SetPortrait(const std::shared_ptr<Sprite>& sprite);
    [[nodiscard]] DataTag RewardType() const { return _rewardType; }

    KESTREL_FIELDS(_rewardLocalizationText, _backgroundImage, _portraitImage, _currencyImage, _imageGlow)

private:
    Ref<Label> _rewardLocalizationText;
    Ref<Graphic> _backgroundImage;
    Ref<Image> _portraitImage;
    Ref<Image> _currencyImage;
    Ref<Graphic> _imageGlow;
    DataTag _rewardType;
};

/// The button of a ladder step, which holds one `ScoreTierReward` for each reward of the step, side by side, and
/// claims them all with one tap.
class LadderRewardWidget final : public Component {
public:
    struct WidgetContext {
        DataTag RewardCurrencyType;
        std::string LocalizationKey; ///< The name of an unlock; empty for an amount.
        int Amount = 0;
        std::shared_ptr<Sprite> CurrencyIcon;
        std::shared_ptr<Sprite> PortraitIcon;
        bool ShowInfoButton = false;
    };
    /// Which tier template a base currency is drawn with, in which colours, and how much room it takes.
    struct CurrencyToReward {
        DataTag Currency;
        Ref<ScoreTierReward> ScoreTier;
        engine::Color Color = engine::Color::White;
        engine::Color GlowColor = engine::Color::White;
        Vec2 Size{0};
        KESTREL_FIELDS(Currency, ScoreTier, Color, GlowColor, Size)
    };

    Signal<> OnClaimButtonClickEvent;
    Signal<> OnInfoButtonClickEvent;

    /// Adds one reward to the button.
    void SetContext(const WidgetContext& context);
    void SetPortrait(DataTag rewardType, const std::shared_ptr<Sprite>& sprite);
    void SetState(RewardState state);
    void SetOfflineIconEnabled(bool enabled);
    [[nodiscard]] bool IsOfflineIconEnabled() const { return _offlineIcon && _offlineIcon->ActiveSelf(); }
    [[nodiscard]] const std::vector<Ref<ScoreTierReward>>& Rewards() const { return _rewardWidgets; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS(ClaimRewardButton, InfoButton, _imageStatus, _imageClaimedStatus, _imageGraphics,
                   _imageShadowGraphics, _imageOutline, _animatorGraphics, _availableFocus, _offlineIcon, _spriteLocked,
                   _spriteCheckmark, _fillButtonAvailable, _fillButtonClaimed, _rewardParent, _currencyToTierWidgets)
    KESTREL_OPTIONAL(_imageStatus, _imageClaimedStatus, _imageGraphics, _imageShadowGraphics, _imageOutline,
                     _animatorGraphics, _availableFocus, _offlineIcon)

    Ref<Button> ClaimRewardButton;
    Ref<Button> InfoButton;

private:
    Ref<SceneObject> _imageStatus;  ///< "Claim!", shown while the step waits.
    Ref<Image> _imageClaimedStatus; ///< The lock or the tick.
    Ref<Panel> _imageGraphics;      ///< The button's face, sized to its rewards.
    Ref<Graphic> _imageShadowGraphics;
    Ref<Graphic> _imageOutline;
    Ref<engine::Animator> _animatorGraphics;
    Ref<SceneObject> _availableFocus;
    Ref<SceneObject> _offlineIcon;
    std::shared_ptr<Sprite> _spriteLocked;
    std::shared_ptr<Sprite> _spriteCheckmark;
    Color _fillButtonAvailable = Color::White;
    Color _fillButtonClaimed = Color::White;
    Ref<SceneObject> _rewardParent;
    std::vector<CurrencyToReward> _currencyToTierWidgets;

    std::vector<Ref<ScoreTierReward>> _rewardWidgets;
    Vec2 _size{0};
    bool _sized = false;
    Subscription _claimClick;
    Subscription _infoClick;
};

/// One step of a ladder: the score that reaches it, the rail beside it, and its reward button.
class LadderRewardsContentWidget final : public Component {
public:
    struct WidgetContext {
        std::string Score;
        LadderRewardWidget::WidgetContext RewardWidgetContext;
    };

    Signal<> OnClaimButtonClickEvent;
    Signal<> OnInfoButtonClickEvent;

    /// Makes the button, for one reward or for several.
    void SetRewardWidgetType(int rewardsLength);
    /// Adds one reward; `SetRewardWidgetType` comes first.
    void SetContext(const WidgetContext& context);
    void SetPortrait(DataTag rewardType, const std::shared_ptr<Sprite>& sprite);
    void SetState(RewardState state);
    void SetOfflineIconEnabled(bool enabled);
    /// Hides the offline mark.
    void Reset();

    [[nodiscard]] RewardState State() const { return _state; }
    [[nodiscard]] bool IsOfflineIconEnabled() const { return _rewardWidget && _rewardWidget->IsOfflineIconEnabled(); }
    [[nodiscard]] const Ref<LadderRewardWidget>& RewardWidget() const { return _rewardWidget; }

    KESTREL_FIELDS(_imageBackground, _imageRecentGradient, _imageEmpty, _imageHalfFull, _imageFull, _fillLocked,
                   _fillAvailable, _textScoreRequirement, _textScore, _rewardWidgetMultiple, _rewardWidgetSingle,
                   _rewardRoot)

private:
    Ref<Panel> _imageBackground;
    Ref<SceneObject> _imageRecentGradient;
    Ref<SceneObject> _imageEmpty;
    Ref<SceneObject> _imageHalfFull;
    Ref<SceneObject> _imageFull;
    Color _fillLocked = Color::White;
    Color _fillAvailable = Color::White;
    Ref<CanvasGroup> _textScoreRequirement;
    Ref<Label> _textScore;
    Ref<LadderRewardWidget> _rewardWidgetMultiple;
    Ref<LadderRewardWidget> _rewardWidgetSingle;
    Ref<SceneObject> _rewardRoot; ///< Where the button goes; the step itself when not given.

    Ref<LadderRewardWidget> _rewardWidget;
    RewardState _state = RewardState::None;
    Subscription _claim;
    Subscription _info;
};

/// How a claimed reward looks: its backings go and its pictures fade.
void ShowClaimed(std::initializer_list<Ref<Graphic>> backings, std::initializer_list<Ref<Image>> pictures);

/// The text of an amount on a ladder: a name when there is a key, "+N" for the run bonus, else the bare number.
[[nodiscard]] std::string LadderRewardText(DataTag rewardCurrencyType, std::string_view localizationKey, int amount);

} // namespace kestrel::ui
