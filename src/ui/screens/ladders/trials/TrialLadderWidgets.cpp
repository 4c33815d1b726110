/*
 * Applies contexts and states to the scene pieces of a trial ladder: bands, buttons, reward tiles,
 * the bar and its marks. References that are tested before use may be left empty; the others, such
 * as the claim button and the labels, must be set. SetContext comes before the calls that rely on
 * what it stores, namely the button's rewards and claimed sprite, the bar's bottom offset and the
 * sound callbacks. Clicks run from the subscriptions made in OnEnable to handlers that pass the
 * stored context to the bound callbacks.
 */
#include "ui/screens/ladders/trials/TrialLadderWidgets.h"

#include "engine/base/Exception.h"

namespace kestrel::ui {

namespace {

// The range test relies on AvailableLatest being the highest state; a state added after it would
// be rejected here.
void CheckState(RewardState state) {
    if (static_cast<int>(state) < 0 || static_cast<int>(state) > static_cast<int>(RewardState::AvailableLatest)) {
        throw ArgumentOutOfRangeException("state");
    }
}

// Only raises a flag. Flags raised earlier are not lowered, unlike in the button's SetState, which
// writes all of its flags each time.
void SetFlag(const Ref<engine::Animator>& animator, std::string_view flag) {
    if (animator) {
        animator->SetBool(std::string(flag), true);
    }
}

} // namespace

void TrialLadderBackgroundWidget::ReceiveButton(const Ref<SceneObject>& button) {
    button->SetParent(_contentParent, false);
    // Set after the move, so that the button stands at scale 1 under its new parent whatever scale
    // it had before.
    button->SetLocalScale(Vec3(1));
}

void TrialLadderBackgroundWidget::SetState(RewardState state) {
    // Checked first, so that a bad value throws before the animator is touched. A valid state that
    // matches neither branch, such as Locked, changes nothing.
    CheckState(state);
    if (state == RewardState::Available || state == RewardState::AvailableLatest) {
        SetFlag(_animator, "Available");
    } else if (state == RewardState::Claimed) {
        SetFlag(_animator, "Claimed");
    }
}

void TrialLadderButtonContentWidget::SetContext(const WidgetContext& context) {
    _rewardLocalizationText->SetText(context.RewardText);
    if (_portraitImage) {
        _portraitImage->Sprite = context.PortraitSprite;
    }
    if (_currencyImage) {
        _currencyImage->Sprite = context.CurrencySprite;
        // The sprite is assigned even when the currency is hidden; only the enabled flag decides
        // whether it shows.
        _currencyImage->SetEnabled(context.ShowingCurrency);
    }
    if (_backgroundImage) {
        _backgroundImage->Tint = context.BackgroundColor;
    }
    if (_imageGlow) {
        _imageGlow->Tint = context.GlowColor;
    }
}

void TrialLadderButtonContentWidget::SetState(RewardState state) {
    // Since other states return here, a tile that has been shown as claimed is not restored by a
    // later state.
    if (state != RewardState::Claimed) {
        return;
    }
    ShowClaimed({_backgroundImage, _imageGlow}, {_portraitImage, _currencyImage});
}

void TrialLadderButtonWidget::SetContext(WidgetContext context) {
    // The context is kept because later clicks and SetState read it. From here on only the member
    // may be read, as the parameter has been moved from.
    _context = std::move(context);
    if (_infoButton) {
        _infoButton->Object().SetActive(_context.ShowTooltip && !_context.Rewards.empty());
    }
}

// Replaces both callbacks; an empty one makes its click do nothing.
void TrialLadderButtonWidget::SetBindings(RewardCallback rewardButtonCallback, TooltipCallback tooltipButtonCallback) {
    _rewardButtonCallback = std::move(rewardButtonCallback);
    _tooltipButtonCallback = std::move(tooltipButtonCallback);
}

// Adds to what the button already holds: tiles from an earlier call are not removed.
void TrialLadderButtonWidget::ReceiveButtonContent(std::span<const Ref<SceneObject>> contents) {
    for (const Ref<SceneObject>& content : contents) {
        content->SetParent(_contentParent, false);
        content->SetLocalScale(Vec3(1));
    }
}

void TrialLadderButtonWidget::OnEnable() {
    // The handlers capture this, so the subscriptions are kept in members and OnDisable replaces
    // them with empty ones.
    _claimClick = _claimRewardButton->Clicked.Subscribe([this] { OnClaim(); });
    if (_infoButton) {
        _infoClick = _infoButton->Clicked.Subscribe([this] { OnInfo(); });
    }
}

void TrialLadderButtonWidget::OnDisable() {
    _claimClick = {};
    _infoClick = {};
}

void TrialLadderButtonWidget::OnClaim() {
    if (_rewardButtonCallback) {
        // The id and the rewards refer into the stored context, which the next SetContext
        // replaces, so a callback that needs them later must copy them.
        _rewardButtonCallback(*this, _context.LadderStepId, _context.Rewards);
    }
}

void TrialLadderButtonWidget::OnInfo() {
    // A step without rewards has nothing to explain.
    if (_tooltipButtonCallback && !_context.Rewards.empty()) {
        _tooltipButtonCallback(*this, _context.LadderStepId, _context.Rewards.front());
    }
}

void TrialLadderButtonWidget::SetState(RewardState state) {
    const bool available = state == RewardState::Available || state == RewardState::AvailableLatest;
    const bool claimed = state == RewardState::Claimed || state == RewardState::ClaimedLatest;
    const bool locked = state == RewardState::Locked;
    if (_animatorGraphics) {
        // All three flags are written on each call, so the one from the previous state is cleared.
        _animatorGraphics->SetBool("Available", available);
        _animatorGraphics->SetBool("Claimed", claimed);
        _animatorGraphics->SetBool("Locked", locked);
    }
    _claimRewardButton->Interactable = !locked && !claimed;
    if (claimed && _imageMask) {
        // The sprite comes from the context, so SetContext must precede a claimed state. Later
        // states leave the mask as it is.
        _imageMask->Sprite = _context.ClaimedSprite;
    }
}

void TrialLadderButtonWidget::SetOfflineIconEnabled(bool enabled) {
    if (_offlineIcon) {
        _offlineIcon->SetActive(enabled);
    }
}

void TrialLadderProgressBarWidget::SetContext(const WidgetContext& context) {
    // Stored because SetProgress subtracts the same offset. With an offset of 40, an initial
    // height of 750 makes a bar of 710 with the pointer at 710.
    _bottomOffset = context.BottomOffset;
    const auto setHeight = [](const Ref<UIRect>& rect, float height) {
        if (rect) {
            rect->SetSizeDelta({rect->SizeDelta().x, height});
        }
    };
    setHeight(_progressBar, context.InitialHeight - _bottomOffset);
    setHeight(_goalBar, context.GoalHeight - _bottomOffset);
    setHeight(_backgroundBar, context.LadderHeight - _bottomOffset);
    if (_pointer) {
        _pointer->SetAnchoredPosition({_pointer->AnchoredPosition().x, context.InitialHeight - _bottomOffset});
    }
    _onPlayAudio = context.OnPlayAudio;
}

// Takes a height that still includes the bottom offset, as in the context. The goal and background
// bars stay as they are.
void TrialLadderProgressBarWidget::SetProgress(float progressBarHeight) {
    if (_progressBar) {
        _progressBar->SetSizeDelta({_progressBar->SizeDelta().x, progressBarHeight - _bottomOffset});
    }
    if (_pointer) {
        _pointer->SetAnchoredPosition({_pointer->AnchoredPosition().x, progressBarHeight - _bottomOffset});
    }
}

void TrialLadderProgressBarWidget::SetState(WidgetState state) {
    switch (state) {
    case WidgetState::EndProgress:
        SetFlag(_animator, "EndProgress");
        return;
    case WidgetState::InProgress:
        SetFlag(_animator, "InProgress");
        return;
    case WidgetState::StartProgress:
        SetFlag(_animator, "StartProgress");
        // The callback arrives with SetContext; before that, the start is silent.
        if (_onPlayAudio) {
            _onPlayAudio(_progressionStartAudioAsset);
        }
        return;
    }
    // Each case returns, so only a value outside the enumeration gets here.
    throw ArgumentOutOfRangeException("state");
}

void TrialLadderProgressBarStepWidget::SetContext(const WidgetContext& context) {
    _text->SetText(context.Threshold);
    SetStepSprite(context.State);
    _onPlayAudio = context.OnPlayAudio;
}

void TrialLadderProgressBarStepWidget::SetStepSprite(RewardState state) {
    // Any state other than Locked shows the reached sprite.
    _image->Sprite = state == RewardState::Locked ? _thresholdLockedSprite : _thresholdReachedSprite;
}

// Drives only the animator; the sprite changes through SetStepSprite. Other states are ignored
// without an exception.
void TrialLadderProgressBarStepWidget::SetState(RewardState state) {
    if (state == RewardState::Available) {
        SetFlag(_animator, "Available");
    } else if (state == RewardState::Claimed) {
        SetFlag(_animator, "Claimed");
    }
}

void TrialLadderProgressBarStepWidget::PlayStepAvailableAudio() {
    if (_onPlayAudio) {
        _onPlayAudio(_progressionStepAudioAsset);
    }
}

} // namespace kestrel::ui
