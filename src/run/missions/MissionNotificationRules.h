#pragma once
// When a run announces a mission's progress. A rule is asked with the mission's total progress and its goal every frame
// in which the mission moved, and says the value to show when it fires.

#include "gamedata/records/Missions.h"

#include <algorithm>
#include <memory>

namespace kestrel::run {

class IMissionNotificationRule {
public:
    virtual ~IMissionNotificationRule() = default;
    virtual void Init(int progress, int goal) = 0;
    /// Moves the rule's tracking on, so ask it once per change.
    [[nodiscard]] virtual bool IsActive(int progress, int goal) = 0;
    [[nodiscard]] virtual int CalculateThreshold(int progress, int goal) = 0;
};

namespace MissionsHelper {

/// Never fires.
class NoneNotification final : public IMissionNotificationRule {
public:
    void Init(int, int) override {}
    bool IsActive(int, int) override { return false; }
    int CalculateThreshold(int, int) override { return 0; }
};

/// Fires on every rise. Not for counts that rise every frame, such as score.
class EveryNotification final : public IMissionNotificationRule {
public:
    void Init(int progress, int) override { _prevProgress = progress; }
    bool IsActive(int progress, int goal) override;
    int CalculateThreshold(int progress, int) override { return std::max(_prevProgress, progress); }
    [[nodiscard]] int Threshold() const { return _prevProgress; }

private:
    int _prevProgress = 0;
};

/// Fires once, in the frame in which the progress first reaches a percentage of the goal.
class ProgressedBeyondPercentageNotification final : public IMissionNotificationRule {
public:
    explicit ProgressedBeyondPercentageNotification(float threshold) : _threshold(threshold) {}
    void Init(int progress, int goal) override;
    bool IsActive(int progress, int goal) override;
    /// The progress that the percentage stands for, truncated: 50 % of 250 is 125.
    int CalculateThreshold(int progress, int goal) override;

private:
    float _threshold;
    float _prevEvaluation = 0;
};

/// Fires once, in the frame in which the progress first reaches a value.
class ProgressedBeyondValueNotification final : public IMissionNotificationRule {
public:
    explicit ProgressedBeyondValueNotification(int threshold) : _threshold(threshold) {}
    void Init(int progress, int) override { _prevProgress = progress; }
    bool IsActive(int progress, int goal) override;
    int CalculateThreshold(int, int) override { return _threshold; }

private:
    int _threshold;
    int _prevProgress = 0;
};

/// Progress ÷ goal × 100, in single precision.
[[nodiscard]] float CalculatePercentageBasedProgress(int progress, int goal);

/// Null, and the error "Unsupported strategy detected. Returning null", for a type outside the four.
[[nodiscard]] std::unique_ptr<IMissionNotificationRule> GetNotificationRule(gamedata::MissionNotificationType type,
                                                                            float threshold);

} // namespace MissionsHelper

} // namespace kestrel::run
