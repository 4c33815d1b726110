#pragma once

#include "engine/canvas/layout/UIRect.h"
#include "ui/library/UILayoutComponents.h"

namespace kestrel::run {

/// Holds the pop-ups of a run that tell of mission progress; `GameplayMissionsNotificationSystem` fills it. It takes no
/// touches, so swipes under a pop-up still steer.
class ScreenMissionNotification final : public ui::UIScreenOf<ScreenMissionNotification> {
public:
    [[nodiscard]] const Ref<SceneObject>& MissionNotificationTemplate() const { return _missionNotificationTemplate; }
    [[nodiscard]] const Ref<UIRect>& MissionNotificationContentParent() const {
        return _missionNotificationContentParent;
    }

    KESTREL_FIELDS_AFTER(UIScreen, _missionNotificationTemplate, _missionNotificationContentParent)

private:
    Ref<SceneObject> _missionNotificationTemplate;
    Ref<UIRect> _missionNotificationContentParent;
};

} // namespace kestrel::run
