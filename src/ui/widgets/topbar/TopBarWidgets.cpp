/*
 * Listens to the progression controller's models and shows them as counting numbers, moving bars
 * and particles. TopBarWidget passes a model to the counter with its tag and drives the counters
 * every frame; ProgressionBarWidget picks out the models of its own tag and drives itself. In
 * both, a model sets up an interpolation and Update carries it on until the interpolator is
 * finished.
 */
#include "ui/widgets/topbar/TopBarWidgets.h"

#include "engine/base/Format.h"
#include "engine/scene/SceneObject.h"
#include "ui/localization/CountFormat.h"

namespace kestrel::ui {

using economy::ProgressionModel;

void CurrencyAnimator::SetupCurrencyBasedOnUIProfileData(const ProgressionModel& model) {
    // Set before the early return, so that a model without interpolation also stops a count still
    // under way.
    _shouldPerformInterpolation = model.UseInterpolation;
    if (!model.UseInterpolation) {
        _label->SetText(ToText(model.TargetValue, "N0"));
        return;
    }
    _numberInterpolator = {model.StartValue, model.TargetValue};
    // The particles start from where the model says the reward came from.
    UIRect::Of(_particles->Object()).SetWorldPosition(model.StartPosition);
    // Rewound first, so that a second reward during the clip starts it from the beginning.
    _animation->Rewind();
    _animation->Play();
    _particles->Play();
}

void CurrencyAnimator::PerformUpdate() {
    if (_shouldPerformInterpolation) {
        _label->SetText(ToText(_numberInterpolator.Update(), "N0"));
        // Checked after the label is written, so that the last number is still shown.
        _shouldPerformInterpolation = !_numberInterpolator.IsFinished();
    }
}

void TopBarWidget::SetWidgetVisibility(DataTag tag, bool visibility) {
    const auto found = std::ranges::find(_progressionBarContent, tag, &ProgressionBarContent::DataTag);
    if (found != _progressionBarContent.end()) {
        found->Content->SetActive(visibility);
    }
    if (const CurrencyData* counter = TryGetCurrencyData(tag)) {
        counter->currencyAnimator->Object().SetActive(visibility);
    }
}

// The pointer leads into the vector and holds only while that is not changed; null means no such
// counter.
const TopBarWidget::CurrencyData* TopBarWidget::TryGetCurrencyData(DataTag tag) const {
    const auto found = std::ranges::find(_currencyData, tag, &CurrencyData::DataTag);
    return found != _currencyData.end() ? &*found : nullptr;
}

void TopBarWidget::OnEnable() {
    // The handler captures this widget; OnDisable resets the subscription, so a disabled widget
    // gets no models.
    _models = _playerProgressionDataController->OnViewModelUpdate.Subscribe([this](const ProgressionModel& model) {
        // Models of tags without a counter are passed over.
        if (const CurrencyData* counter = TryGetCurrencyData(model.DataTag)) {
            counter->currencyAnimator->SetupCurrencyBasedOnUIProfileData(model);
        }
    });
}

void TopBarWidget::Update() {
    for (const CurrencyData& counter : _currencyData) {
        counter.currencyAnimator->PerformUpdate();
    }
}

void ProgressionBarWidget::OnEnable() {
    _models = _playerProgressionDataController->OnViewModelUpdate.Subscribe([this](const ProgressionModel& model) {
        if (model.DataTag != _dataTag) {
            return;
        }
        // A range of 0 marks the end of the progression, where the model's own text replaces the
        // count.
        if (model.MaxRangeValue == 0) {
            SetProgressBarToMax(model.MaxLabel);
        } else {
            UpdateWidget(model);
        }
    });
}

void ProgressionBarWidget::UpdateWidget(const ProgressionModel& model) {
    // Hides what an earlier level-up left showing.
    SetOverflowImageVisibility(false);
    _levelLabel->SetText(ToText(model.Level));
    // Must come before Show, which measures the value against it.
    _maxValue = model.MaxRangeValue;
    Show(model.StartValue);
    _shouldPerformInterpolation = model.UseInterpolation;
    if (model.UseInterpolation) {
        _numberInterpolator = {model.StartValue, model.TargetValue};
        UIRect::Of(_particleSystem->Object()).SetWorldPosition(model.StartPosition);
        _particleSystem->Play();
        _animator->SetTrigger("AddXPWithParticles");
        _additionLabel->SetText(Format("+{0}", model.TargetValue - model.StartValue));
    }
}

void ProgressionBarWidget::SetProgressBarToMax(const std::string& maxText) {
    SetOverflowImageVisibility(false);
    _progressLabel->SetText(maxText);
    _slider->SetValue(1);
}

void ProgressionBarWidget::SetOverflowImageVisibility(bool visibility) {
    if (_overflowImage) {
        _overflowImage->SetEnabled(visibility);
    }
}

void ProgressionBarWidget::Update() {
    if (!_shouldPerformInterpolation) {
        return;
    }
    // Show returns exactly 1 once the value reaches the goal, thanks to the clamp. A bar without
    // an overflow image gets no level-up trigger.
    if (Show(_numberInterpolator.Update()) == 1 && _overflowImage) {
        SetOverflowImageVisibility(true);
        _animator->SetTrigger("LevelUp");
    }
    _shouldPerformInterpolation = !_numberInterpolator.IsFinished();
}

float ProgressionBarWidget::Show(int value) {
    // With a goal of 100, a value of 25 fills 0.25 and 120 fills 1 while the text stops at 100. A
    // goal below 1 counts as full, and its value is shown uncapped.
    const float fraction = _maxValue < 1 ? 1 : Clamp01(static_cast<float>(value) / static_cast<float>(_maxValue));
    _slider->SetValue(fraction);
    // No bar reads more than its goal, whatever a model asks of it.
    _progressLabel->SetText(CountFormat(_maxValue < 1 ? value : std::min(value, _maxValue), _maxValue));
    return fraction;
}

} // namespace kestrel::ui
