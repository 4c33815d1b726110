/*
 * Turns an amount and its maximum into a fraction from 0 to 1 that feeds an animator and, through
 * a curve, a slider.
 */
#include "ui/widgets/controls/UISlider.h"

#include "engine/animation/Animator.h"

namespace kestrel::ui {

void UISlider::Update(float current, float max, const Ref<Animator>& animator) {
    if (Approximately(current, _current) && !Approximately(max, _max)) {
        return;
    }
    const float fraction = Clamp01(current / (max > 0 ? max : 1));
    if (!_animatorFilledPercentage.empty()) {
        animator->SetFloat(_animatorFilledPercentage, fraction);
    }
    if (!_animatorLeftValue.empty()) {
        animator->SetFloat(_animatorLeftValue, current);
    }
    // With a maximum of 100 and a delay of 10, the slider first moves at 90.
    if (_delay <= max - current) {
        _slider->SetValue(_mapping.Evaluate(fraction));
    }
    _current = current;
    _max = max;
}

} // namespace kestrel::ui
