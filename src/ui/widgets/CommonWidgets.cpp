/*
 * Feeds three small widgets with values from their callers: a timer, a level bar and a list
 * scrolled to a row. The timer keeps no deadline: SetTimer and SetOffline write the text and
 * choose an interval, and Update raises RefreshEvent once that much frame time has passed, so that
 * the owner supplies the time anew.
 */
#include "ui/widgets/CommonWidgets.h"

#include "engine/base/FrameLoop.h"
#include "engine/scene/SceneObject.h"
#include "ui/localization/LocalizationHelper.h"

namespace kestrel::ui {

void TimerWidget::SetTimer(TimeSpan timeSpan) {
    _refreshTimerText->SetText("<sprite name=\"cooldown\"> " + ShowFormat(timeSpan));
    _timerRefreshFrequency = timeSpan.Hours() < 1 ? RefreshEverySecondTimeFrequency : RefreshEveryMinuteTimeFrequency;
    const bool expired = timeSpan == TimeSpan::Zero();
    if (_header) {
        _header->SetActive(!expired);
    }
    if (_expiredHeader) {
        _expiredHeader->SetActive(expired);
    }
}

void TimerWidget::SetOffline() {
    _refreshTimerText->SetText("<sprite name=\"offline\">");
    _timerRefreshFrequency = RefreshEverySecondTimeFrequency;
}

void TimerWidget::SetActive(bool active) {
    Object().SetActive(active);
}

void TimerWidget::Update() {
    _timeAccumulated += PerGame<FrameTime>().Delta;
    if (_timeAccumulated >= _timerRefreshFrequency) {
        // Drops any surplus, so a long frame raises one event and not several.
        _timeAccumulated = 0;
        RefreshEvent.Raise();
    }
}

void PlayerLevelXPWidget::SetPlayerLevelAndXP(int playerLevel, int currentXP, int targetXP) {
    // The last level has no target to divide by, so it gets a full bar.
    const bool lastLevel = targetXP == 0;
    _levelLabel->SetText(ToText(playerLevel + 1));
    _slider->SetValue(lastLevel ? 1 : static_cast<float>(currentXP) / static_cast<float>(targetXP));
    _progressionLabel->SetText(lastLevel ? Localization::GetString(_maxProgressionText)
                                         : Format("{0} / {1}", currentXP, targetXP));
    if (_imageOverflow) {
        _imageOverflow->SetEnabled(!lastLevel && currentXP >= targetXP);
    }
}

void ScrollSnap::Snap(int elementIndex) {
    UIRect& content = *_scrollRect->Content;
    const int count = content.Object().ChildCount();
    if (count == 0) {
        return;
    }
    const float row = content.Size().y / static_cast<float>(count);
    // With 10 rows of 100 in a viewport of 300, index 2 gives 700 - 200 = 500, and index 9, the
    // top row, gives -200.
    const float y = row * static_cast<float>(count - 1 - elementIndex) - (_scrollRect->Viewport().Size().y - row);
    content.SetAnchoredPosition({content.AnchoredPosition().x, y});
}

} // namespace kestrel::ui
