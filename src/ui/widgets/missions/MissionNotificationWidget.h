#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"

namespace kestrel::ui {

/// The pop-up of a run that tells how far a mission has come, or that it is complete. Its animator has the flag
/// "Completed" and the trigger "Abort", on which it leaves.
class MissionNotificationWidget final : public Component {
public:
    static constexpr std::string_view CompletedParameter = "Completed";
    static constexpr std::string_view AbortTrigger = "Abort";

    /// Shows the text, the bar from 0 to `sliderMaxValue` at `sliderCurrentValue` and "current / max" beside it.
    void Initialize(bool completed, const std::string& localizedDescription, int sliderCurrentValue,
                    int sliderMaxValue);
    [[nodiscard]] const Ref<Animator>& GetAnimator() const { return _animator; }

    KESTREL_FIELDS(_animator, _slider, _sliderText, _descriptionText)

private:
    Ref<Animator> _animator;
    Ref<Slider> _slider;
    Ref<Label> _sliderText;
    Ref<Label> _descriptionText;
};

} // namespace kestrel::ui
