/*
 * Decides when a change in mission progress is announced and which number goes with it. The rules
 * that can fire remember the progress of the last call, first set by Init, and IsActive compares
 * the new progress with it before storing that in turn. Asking therefore moves the baseline, and a
 * second call with the same progress gives false. GetNotificationRule picks the rule for a
 * notification type and hands its ownership to the caller.
 */
#include "run/missions/MissionNotificationRules.h"

#include "core/logging/Logs.h"

namespace kestrel::run::MissionsHelper {

bool EveryNotification::IsActive(int progress, int) {
    const bool rose = _prevProgress < progress;
    // Stored on a fall too, so after 5, 3, 4 the last step fires.
    _prevProgress = progress;
    return rose;
}

float CalculatePercentageBasedProgress(int progress, int goal) {
    return static_cast<float>(progress) / static_cast<float>(goal) * 100.0f;
}

void ProgressedBeyondPercentageNotification::Init(int progress, int goal) {
    _prevEvaluation = CalculatePercentageBasedProgress(progress, goal);
}

bool ProgressedBeyondPercentageNotification::IsActive(int progress, int goal) {
    const float evaluation = CalculatePercentageBasedProgress(progress, goal);
    // The step must start below the threshold and end on or above it: for 50, going from 49 to 50
    // fires and from 50 to 51 does not.
    const bool crossed = _prevEvaluation < _threshold && _threshold <= evaluation;
    _prevEvaluation = evaluation;
    return crossed;
}

int ProgressedBeyondPercentageNotification::CalculateThreshold(int, int goal) {
    return TruncateToInt(static_cast<double>(_threshold) * goal / 100.0);
}

bool ProgressedBeyondValueNotification::IsActive(int progress, int) {
    const bool crossed = _prevProgress < _threshold && _threshold <= progress;
    _prevProgress = progress;
    return crossed;
}

std::unique_ptr<IMissionNotificationRule> GetNotificationRule(gamedata::MissionNotificationType type, float threshold) {
    using enum gamedata::MissionNotificationType;
    switch (type) {
    case None:
        return std::make_unique<NoneNotification>();
    case Everything:
        return std::make_unique<EveryNotification>();
    case Percentage:
        return std::make_unique<ProgressedBeyondPercentageNotification>(threshold);
    case Value:
        return std::make_unique<ProgressedBeyondValueNotification>(TruncateToInt(threshold));
    }
    Logs::Default().Error("Unsupported strategy detected. Returning null");
    return nullptr;
}

} // namespace kestrel::run::MissionsHelper
