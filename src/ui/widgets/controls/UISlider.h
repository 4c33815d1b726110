#pragma once

#include "engine/base/Curve.h"
#include "engine/canvas/controls/Controls.h"

namespace kestrel::engine {
class Animator;
}

namespace kestrel::ui {

/// A field of a widget: shows an amount on a slider and in two float parameters of an animator.
class UISlider {
public:
    /// A new maximum is ignored for as long as the current value stays the same.
    void Update(float current, float max, const Ref<Animator>& animator);

    KESTREL_FIELDS(_slider, _animatorFilledPercentage, _animatorLeftValue, _mapping, _delay)

private:
    Ref<Slider> _slider;
    std::string _animatorFilledPercentage; ///< Parameter names; an empty one is not driven.
    std::string _animatorLeftValue;
    Curve _mapping = Curve::Linear(0, 0, 1, 1);
    float _delay = 0; ///< The slider stands still until this much is gone.
    float _current = 0;
    float _max = 0;
};

} // namespace kestrel::ui
