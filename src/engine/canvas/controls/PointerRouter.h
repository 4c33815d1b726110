#pragma once

#include "engine/canvas/controls/Pointer.h"
#include "engine/input/Touch.h"
#include "engine/scene/SceneObject.h"

#include <map>

namespace kestrel::engine {

/// Turns touches into presses, clicks and drags. A handler may hide or destroy anything, itself included.
class PointerRouter {
public:
    void BeginFrame();
    /// `hit` is the topmost object under the sample that takes touches.
    void Route(const Touch& sample, const Ref<SceneObject>& hit);
    void RouteWheel(float notches, const Ref<SceneObject>& hit);

    [[nodiscard]] bool IsOverUI(int fingerId) const;
    [[nodiscard]] const Ref<SceneObject>& Selected() const { return _selected; }
    void Select(const Ref<SceneObject>& object);

private:
    struct Finger {
        Ref<SceneObject> FirstHit;
        Ref<SceneObject> Pressed;
        Ref<SceneObject> Hovered;
        Ref<IDragHandler> Dragged;
        Vec2 PressPosition{0};
        bool Decided = false; ///< It has moved far enough for a drag to have been offered.
        bool OverUI = false;
        bool BeganThisFrame = false;
    };

    void Press(Finger& finger, const PointerEvent& event, const Ref<SceneObject>& hit);
    void Move(Finger& finger, const PointerEvent& event);
    void Release(Finger& finger, const PointerEvent& event, bool mayClick);
    void Hover(Finger& finger, const PointerEvent& event, const Ref<SceneObject>& hit);

    std::map<int, Finger> _fingers;
    Ref<SceneObject> _selected;
};

} // namespace kestrel::engine
