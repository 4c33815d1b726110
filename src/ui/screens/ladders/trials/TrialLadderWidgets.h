#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "gamedata/records/Rewards.h"
#include "ui/screens/ladders/LadderWidgets.h"

#include <functional>

namespace kestrel::ui {

/// The band of one trial ladder step, which carries the step's button.
class TrialLadderBackgroundWidget final : public Component {
public:
    void ReceiveButton(const Ref<SceneObject>& button);
    /// Throws ArgumentOutOfRangeException naming "state" for a value that is no state.
    void SetState(RewardState state);

    KESTREL_FIELDS(_contentParent, _animator)

private:
    Ref<SceneObject> _contentParent;
    Ref<engine::Animator> _animator;
};

/// One reward shown inside a trial ladder button.
class TrialLadderButtonContentWidget final : public Component {
public:
    struct WidgetContext {
        std::string RewardText;
        int Amount = 0;
        std::shared_ptr<Sprite> CurrencySprite;
        std::shared_ptr<Sprite> PortraitSprite;
        Color BackgroundColor = Color::White;
        Color GlowColor = Color::White;
        bool ShowingCurrency = true;
    };
    void SetContext(const WidgetContext& context);
    /// Only a claimed reward changes: its backing goes and its pictures fade.
    void SetState(RewardState state);

    KESTREL_FIELDS(_rewardLocalizationText, _backgroundImage, _portraitImage, _currencyImage, _imageGlow)

private:
    Ref<Label> _rewardLocalizationText;
    Ref<Graphic> _backgroundImage;
    Ref<Image> _portraitImage;
    Ref<Image> _currencyImage;
    Ref<Graphic> _imageGlow;
};

/// The button of a trial ladder step. Its claim hands over the step's rewards; its info tap hands over the first
/// reward, and a step without rewards has no info.
class TrialLadderButtonWidget final : public Component {
public:
    using RewardCallback =
        std::function<void(TrialLadderButtonWidget&, const std::string&, std::span<const gamedata::Reward>)>;
    using TooltipCallback = std::function<void(TrialLadderButtonWidget&, const std::string&, const gamedata::Reward&)>;
    struct WidgetContext {
        std::string LadderStepId;
        std::vector<gamedata::Reward> Rewards;
        std::shared_ptr<Sprite> ClaimedSprite;
        bool ShowTooltip = false;
    };

    void SetContext(WidgetContext context);
    void SetBindings(RewardCallback rewardButtonCallback, TooltipCallback tooltipButtonCallback);
    void ReceiveButtonContent(std::span<const Ref<SceneObject>> contents);
    void SetState(RewardState state);
    void SetOfflineIconEnabled(bool enabled);
    void OnClaim();
    void OnInfo();

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS(_claimRewardButton, _infoButton, _offlineIcon, _imageMask, _contentParent, _animatorGraphics)

private:
    Ref<Button> _claimRewardButton;
    Ref<Button> _infoButton;
    Ref<SceneObject> _offlineIcon;
    Ref<Image> _imageMask;
    Ref<SceneObject> _contentParent;
    Ref<engine::Animator> _animatorGraphics;

    WidgetContext _context;
    RewardCallback _rewardButtonCallback;
    TooltipCallback _tooltipButtonCallback;
    Subscription _claimClick;
    Subscription _infoClick;
};

/// Plays a sound that a trial ladder piece names.
using PlayAudio = std::function<void(const AssetRef& sound)>;

/// The bar beside a trial ladder that rises from the score on arrival to the new best.
class TrialLadderProgressBarWidget final : public Component {
public:
    enum class WidgetState { StartProgress = 0, InProgress = 1, EndProgress = 2 };
    struct WidgetContext {
        float LadderHeight = 0;
        float InitialHeight = 0;
        float GoalHeight = 0;
        float BottomOffset = 0;
        PlayAudio OnPlayAudio;
    };
    void SetContext(const WidgetContext& context);
    void SetProgress(float progressBarHeight);
    /// Throws ArgumentOutOfRangeException naming "state" for a value that is no state.
    void SetState(WidgetState state);

    KESTREL_FIELDS(_progressBar, _goalBar, _backgroundBar, _pointer, _animator, _progressionStartAudioAsset)

private:
    Ref<UIRect> _progressBar;
    Ref<UIRect> _goalBar;
    Ref<UIRect> _backgroundBar;
    Ref<UIRect> _pointer;
    Ref<engine::Animator> _animator;
    AssetRef _progressionStartAudioAsset;
    PlayAudio _onPlayAudio;
    float _bottomOffset = 0;
};

/// The mark of one threshold on a trial ladder's bar.
class TrialLadderProgressBarStepWidget final : public Component {
public:
    struct WidgetContext {
        std::string Threshold;
        RewardState State = RewardState::Locked;
        PlayAudio OnPlayAudio;
    };
    void SetContext(const WidgetContext& context);
    void SetStepSprite(RewardState state);
    void SetState(RewardState state);
    /// Called by its animation when the mark is reached.
    void PlayStepAvailableAudio();
    [[nodiscard]] bool ShowsReached() const { return _image && _image->Sprite == _thresholdReachedSprite; }

    KESTREL_FIELDS(_text, _image, _animator, _thresholdLockedSprite, _thresholdReachedSprite,
                   _progressionStepAudioAsset)
    KESTREL_METHODS(&TrialLadderProgressBarStepWidget::PlayStepAvailableAudio)

private:
    Ref<Label> _text;
    Ref<Image> _image;
    Ref<engine::Animator> _animator;
    std::shared_ptr<Sprite> _thresholdLockedSprite;
    std::shared_ptr<Sprite> _thresholdReachedSprite;
    AssetRef _progressionStepAudioAsset;
    PlayAudio _onPlayAudio;
};

} // namespace kestrel::ui
