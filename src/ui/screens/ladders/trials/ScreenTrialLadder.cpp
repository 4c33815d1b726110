/*
 * Connects the trial ladder's widgets to its presenter. An activation context fills in the trial's
 * name, pictures and colours and stores its id; enabling the screen then passes that id on, so the
 * context has to be applied first. While the screen runs, each frame's time drives the score
 * climb, and disabling stops the climb and drops both button subscriptions.
 */
#include "ui/screens/ladders/trials/ScreenTrialLadder.h"

#include "core/logging/Logs.h"
#include "engine/assets/Assets.h"
#include "engine/base/FrameLoop.h"
#include "run/audio/AudioEmitters.h"
#include "ui/screens/ladders/trials/ScreenTrialLadderPresenter.h"

namespace kestrel::ui {

ScreenTrialLadder::ScreenTrialLadder(DiContainer& container)
    : _presenter(std::make_unique<ScreenTrialLadderPresenter>(*this, container)) {}

// The constructors and the destructor are defined here because the header only declares the
// presenter's type, and std::unique_ptr needs the complete type to destroy it.
ScreenTrialLadder::ScreenTrialLadder() = default;
ScreenTrialLadder::~ScreenTrialLadder() = default;

void ScreenTrialLadder::ApplyContext(const UIActivationContext& context) {
    const auto* trial = dynamic_cast<const Context*>(&context);
    // A context of another kind changes nothing, so the id and look of the earlier trial stay.
    if (!trial) {
        return;
    }
    _trialId = trial->TrialId;
    _trialName->SetText(trial->Name);
    if (_banner && trial->BannerSprite) {
        _banner->Sprite = trial->BannerSprite;
    }
    if (_trialImage) {
        // Without its picture the trial shows its colours alone.
        _trialImage->Sprite = trial->BackgroundSprite;
        _trialImage->Object().SetActive(static_cast<bool>(trial->BackgroundSprite));
    }
    if (_background) {
        _background->Tint = trial->BackgroundColor;
    }
    if (_gradient) {
        // The trial's colour rises from the bottom and fades out upwards.
        _gradient->BottomColor = trial->GradientColor;
        _gradient->Tint = trial->GradientColor.WithAlpha(0);
    }
}

void ScreenTrialLadder::OnEnable() {
    _closeClick = _closeButton->Clicked.Subscribe([this] { _presenter->OnClose(); });
    _continueClick = _continueButton->Clicked.Subscribe([this] { _presenter->OnContinue(); });
    _presenter->Present(_trialId);
}

void ScreenTrialLadder::OnDisable() {
    _presenter->StopPresentation();
    _closeClick = {};
    _continueClick = {};
}

void ScreenTrialLadder::Update() {
    // Unscaled time keeps the climb at its own pace when game time is slowed or stopped.
    _presenter->Tick(PerGame<FrameTime>().UnscaledDelta);
}

float ScreenTrialLadder::LadderPadding() const {
    return _verticalLayout ? _verticalLayout->Padding[1] + _verticalLayout->Padding[3] : 0;
}

void ScreenTrialLadder::SetScoreText(int score) {
    _score->SetText(std::to_string(score));
}

void ScreenTrialLadder::PlayAudio(const AssetRef& sound) const {
    if (!sound) {
        Logs::UI().Warning("Can't Play Audio From Screen TrialLadder, as audioDataAsset is null");
        return;
    }
    if (_audioEmitter) {
        _audioEmitter->Play(PerGame<Assets>().Load<AudioDataAsset>(sound.Address));
    }
}

} // namespace kestrel::ui
