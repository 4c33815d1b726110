#pragma once

#include "core/ecs/SystemPhases.h"
#include "engine/canvas/graphics/Label.h"
#include "run/flow/RunEvents.h"
#include "run/flow/SharedData.h"
#include "ui/library/UIScreen.h"

namespace kestrel::debug {

/// How the game read the last swipe: a line naming it with its ends, and a bar drawn from where it began.
class ScreenDebugGesture final : public ui::UIScreen {
public:
    void ClearGestureInfo();
    /// Swipes only; taps leave the last swipe shown.
    void HandleGestureEvent(const run::GestureEvent& e);
    /// The points in canvas units from the middle of the screen, as gestures give them.
    void SetGestureInfo(std::string_view info, Vec2 start, Vec2 end, ui::Gesture gesture);

    [[nodiscard]] std::string Info() const { return _info->Text(); }
    [[nodiscard]] const Ref<SceneObject>& Bar() const { return _gestureImageTransform; }

    void OnEnable() override { ClearGestureInfo(); }

    KESTREL_FIELDS_AFTER(UIScreen, _info, _infoPanel, _gestureImageTransform)

private:
    Ref<Label> _info;
    Ref<SceneObject> _infoPanel; ///< Shown only with a text.
    Ref<SceneObject> _gestureImageTransform;
};

/// Shows the gesture overlay while `ShowGestures` is on.
class DebugGestureSystem final : public IEcsLoadSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    static constexpr std::string_view Template = "ui/screens/debug/DebugGestures";

    Task<> Load(EcsSystems&) override;
    void Run(EcsSystems&) override;
    void Destroy(EcsSystems&) override;

    [[nodiscard]] const Ref<ScreenDebugGesture>& Screen() const { return _screen; }

private:
    EcsShared<run::SharedData> _shared{this};
    Ref<ScreenDebugGesture> _screen;
};

} // namespace kestrel::debug
