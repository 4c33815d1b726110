/*
 * Fills the pop-up's bar and texts from plain values and hands the completed flag to its animator.
 */
#include "ui/widgets/missions/MissionNotificationWidget.h"

#include "engine/base/Format.h"
#include "ui/localization/CountFormat.h"

namespace kestrel::ui {

void MissionNotificationWidget::Initialize(bool completed, const std::string& localizedDescription,
                                           int sliderCurrentValue, int sliderMaxValue) {
    _animator->SetBool(CompletedParameter, completed);
    _slider->SetMinValue(0);
    _slider->SetMaxValue(static_cast<float>(sliderMaxValue));
    // The bounds go in first, so that the value meets this mission's range; the slider's listeners
    // are not told.
    _slider->SetValueWithoutNotify(static_cast<float>(sliderCurrentValue));
    _sliderText->SetText(CountFormat(sliderCurrentValue, sliderMaxValue, CountSpacing::Spaced));
    _descriptionText->SetText(localizedDescription);
}

} // namespace kestrel::ui
