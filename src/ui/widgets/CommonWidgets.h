#pragma once

#include "engine/base/TimeSpan.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/graphics/Label.h"
#include "ui/localization/Localize.h"

namespace kestrel::ui {

/// The time left until something. Its owner answers `RefreshEvent` with `SetTimer` or `SetOffline`.
class TimerWidget final : public Component {
public:
    static constexpr float RefreshEverySecondTimeFrequency = 1;
    static constexpr float RefreshEveryMinuteTimeFrequency = 60;

    Signal<> RefreshEvent;

    void SetTimer(TimeSpan timeSpan);
    void SetOffline();
    void SetActive(bool active);

    void OnEnable() override { _timeAccumulated = 0; }
    void Update() override;

    KESTREL_FIELDS(_header, _expiredHeader, _refreshTimerText)

private:
    Ref<SceneObject> _header;
    Ref<SceneObject> _expiredHeader;
    Ref<Label> _refreshTimerText;
    float _timeAccumulated = 0;
    float _timerRefreshFrequency = RefreshEverySecondTimeFrequency;
};

/// The player's level with a bar of experience.
class PlayerLevelXPWidget final : public Component {
public:
    /// `playerLevel` counts from 0. A target of 0 marks the last level.
    void SetPlayerLevelAndXP(int playerLevel, int currentXP, int targetXP);

    KESTREL_FIELDS(_levelLabel, _progressionLabel, _slider, _imageOverflow, _maxProgressionText)

private:
    Ref<Label> _levelLabel;
    Ref<Label> _progressionLabel;
    Ref<Slider> _slider;
    Ref<Graphic> _imageOverflow;
    LocalizationKey _maxProgressionText;
};

/// Scrolls a vertical list of equally high rows, which are counted from the bottom.
class ScrollSnap final : public Component {
public:
    void Snap(int elementIndex);

    KESTREL_FIELDS(_scrollRect)

private:
    Ref<ScrollView> _scrollRect;
};

} // namespace kestrel::ui
