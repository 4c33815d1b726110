#pragma once

#include "run/missions/MissionsHelper.h"

#include "ui/widgets/missions/MissionNotificationWidget.h"

#include <deque>
#include <functional>
#include <string>

namespace kestrel::run {

/// One gameplay mission during a run: what it counts, what it has, and where its progress goes at the end.
struct MissionComponent {
    DataTag Id;
    MissionsHelper::MissionProperties ProgressionProperties;
    MissionsHelper::MissionProperties ConditionProperties;
    int PreviousProgress = 0; ///< Stored when the run started.
    int InRunProgress = 0;
    int AmountToComplete = 0;
    MissionsHelper::MissionNotificationRules NotificationRules;
    std::string Description; ///< Of its pop-up.
    bool CompleteInOneRun = false;
    /// The `AddMissionProgress` of the family that the mission came from: id, progress, whether to write.
    std::function<void(DataTag, int, bool)> AddMissionProgress;

    [[nodiscard]] int Progress() const { return SaturatingSum(PreviousProgress, InRunProgress); }
    [[nodiscard]] bool IsComplete() const { return Progress() >= AmountToComplete; }
};

/// The mission's progress changed in this frame; at most one per mission.
struct MissionProgressedComponent {};

/// One pop-up of a run: queued, then on screen, then leaving.
struct MissionNotificationComponent {
    int Progress = 0; ///< The value shown.
    int AmountToComplete = 0;
    std::string Description;
    bool IsCompleted = false;
    float AbortToDeleteDuration = 0; ///< Seconds left of its way out.
    Ref<ui::MissionNotificationWidget> Widget;
    float ActivatedDuration = 0; ///< Seconds on screen.
};

/// The pop-up on screen.
struct MissionNotificationActive {};
/// A pop-up on its way out.
struct MissionNotificationAborted {};

/// The pop-ups of one run that wait their turn, completions first, each in the order of its making.
struct MissionNotificationQueueComponent {
    std::deque<PackedEntity> QueuedCompletedNotifications;
    std::deque<PackedEntity> QueuedNotifications;
};

} // namespace kestrel::run
