/*
 * Follows each finger from press to lift and tells the handlers on the objects under it. `Route`
 * either starts a press or passes a sample through hover, drag and release, in that order. Presses
 * and hovers go to the nearest object with running pointer handlers, while drags are offered up
 * the parents until one accepts. Since a handler may change the scene, objects and handlers are
 * held as `Ref`s and checked again before notices are sent. `BeginFrame` has to run before a
 * frame's samples.
 */
#include "engine/canvas/controls/PointerRouter.h"

#include "engine/canvas/Canvas.h"

namespace kestrel::engine {
namespace {

/// Of the screen's shorter side.
constexpr float DragThreshold = 0.02f;

// Returns a list of its own, so the scene may change while a caller goes through it. Disabled and
// inactive handlers are left out, which lets a touch pass to a parent.
template <class Handler>
std::vector<Ref<Handler>> HandlersOn(const Ref<SceneObject>& object) {
    std::vector<Ref<Handler>> handlers = object ? object->GetComponents<Handler>() : std::vector<Ref<Handler>>();
    std::erase_if(handlers, [](auto& handler) { return !handler.template As<Component>()->IsActiveAndEnabled(); });
    return handlers;
}

/// Nearest first.
std::vector<Ref<IDragHandler>> DragHandlersAbove(const Ref<SceneObject>& hit) {
    std::vector<Ref<IDragHandler>> all;
    for (SceneObject* object = hit.Get(); object; object = object->Parent()) {
        std::ranges::copy(HandlersOn<IDragHandler>(object), std::back_inserter(all));
    }
    return all;
}

Ref<SceneObject> PointerTarget(const Ref<SceneObject>& hit) {
    SceneObject* object = hit.Get();
    while (object && HandlersOn<IPointerHandler>(object).empty()) {
        object = object->Parent();
    }
    return object;
}

void Tell(const Ref<SceneObject>& object, void (IPointerHandler::*notice)(const PointerEvent&),
          const PointerEvent& event) {
    for (const Ref<IPointerHandler>& handler : HandlersOn<IPointerHandler>(object)) {
        if (handler) {
            (handler.Get()->*notice)(event);
        }
    }
}

bool IsRunning(const Ref<IDragHandler>& handler) {
    return handler && handler.As<Component>()->IsActiveAndEnabled();
}

} // namespace

void PointerRouter::BeginFrame() {
    for (auto& [id, finger] : _fingers) {
        finger.BeganThisFrame = false;
    }
}

bool PointerRouter::IsOverUI(int fingerId) const {
    const auto found = _fingers.find(fingerId);
    return found != _fingers.end() && found->second.OverUI;
}

void PointerRouter::Select(const Ref<SceneObject>& object) {
    if (object == _selected) {
        return;
    }
    // `_selected` changes before anyone is told, so a handler that asks for the selection, or
    // selects something else, works from the new state.
    for (const auto& handler : HandlersOn<IPointerHandler>(std::exchange(_selected, object))) {
        if (handler) {
            handler->OnDeselect();
        }
    }
}

void PointerRouter::Route(const Touch& sample, const Ref<SceneObject>& hit) {
    Finger& finger = _fingers[sample.FingerId];
    const bool began = sample.Phase == TouchPhase::Began;
    // A finger that began in this frame keeps the answer from its press. A tap that begins on a
    // button and lifts in the same frame, after the button has hidden itself, still counts as over
    // the UI.
    if (began || !finger.BeganThisFrame) {
        finger.OverUI = sample.ReachesControls && hit;
    }
    finger.BeganThisFrame |= began;
    if (!sample.ReachesControls) {
        return;
    }
    const PointerEvent event{sample.FingerId, sample.Position, sample.Delta,
                             began ? sample.Position : finger.PressPosition};
    if (began) {
        // A press whose lift did not arrive is ended first, without a click, so its handlers still
        // get their notice that it is over.
        Release(finger, event, false);
        Press(finger, event, hit);
        return;
    }
    // Hover comes first because a click depends on what lies under the finger at the lift.
    Hover(finger, event, hit);
    Move(finger, event);
    if (sample.IsLifted()) {
        Release(finger, event, sample.Phase == TouchPhase::Ended);
    }
}

void PointerRouter::RouteWheel(float notches, const Ref<SceneObject>& hit) {
    for (const auto& handler : DragHandlersAbove(hit)) {
        if (handler) {
            handler->OnWheel(notches);
        }
    }
}

void PointerRouter::Press(Finger& finger, const PointerEvent& event, const Ref<SceneObject>& hit) {
    finger.FirstHit = hit;
    finger.PressPosition = event.Position;
    finger.Decided = false;
    finger.Pressed = PointerTarget(hit);
    Select(finger.Pressed);
    // Entering comes before the press notice, and handlers that may drag hear of the finger before
    // the pressed object does.
    Hover(finger, event, hit);
    for (const auto& handler : DragHandlersAbove(hit)) {
        if (handler) {
            handler->OnPotentialDrag(event);
        }
    }
    Tell(finger.Pressed, &IPointerHandler::OnPointerDown, event);
}

void PointerRouter::Move(Finger& finger, const PointerEvent& event) {
    const Vec2 screen = Canvas::PixelRect().Size();
    const Vec2 movement = event.Position - event.PressPosition;
    // On a screen of 1920 by 1080 a drag starts at 0.02 * 1080 = 21.6 pixels from the press. It is
    // offered once a press: if no handler accepts, later movement does not ask again.
    if (!finger.Decided && glm::length(movement) >= DragThreshold * std::min(screen.x, screen.y)) {
        finger.Decided = true;
        const auto handlers = DragHandlersAbove(finger.FirstHit);
        const auto taker =
            std::ranges::find_if(handlers, [&](auto& handler) { return handler->AcceptsDrag(movement); });
        if (taker != handlers.end()) {
            finger.Dragged = *taker;
            // A button in a list is not clicked by the drag that scrolls it.
            if (finger.Pressed.Get() != &taker->As<Component>()->Object()) {
                Tell(std::exchange(finger.Pressed, {}), &IPointerHandler::OnPointerUp, event);
            }
            // The notice just sent may have disabled or destroyed the taker.
            if (IsRunning(finger.Dragged)) {
                finger.Dragged->OnBeginDrag(event);
            }
        }
    }
    // The sample that starts a drag reaches `OnDrag` as well, so its movement is not lost.
    if (IsRunning(finger.Dragged) && event.Delta != Vec2(0)) {
        finger.Dragged->OnDrag(event);
    }
}

void PointerRouter::Release(Finger& finger, const PointerEvent& event, bool mayClick) {
    // The finger's state is emptied before any handler runs. Whether it clicks is settled here
    // too, since `Hover` below clears what it is compared with. Handlers hear of the lift, the end
    // of the drag, the exit and then the click.
    const Ref<SceneObject> pressed = std::exchange(finger.Pressed, {});
    const Ref<IDragHandler> dragged = std::exchange(finger.Dragged, {});
    const bool clicks = mayClick && pressed == finger.Hovered;
    finger.FirstHit = {};
    Tell(pressed, &IPointerHandler::OnPointerUp, event);
    if (IsRunning(dragged)) {
        dragged->OnEndDrag(event);
    }
    Hover(finger, event, {});
    if (clicks) {
        Tell(pressed, &IPointerHandler::OnPointerClick, event);
    }
}

void PointerRouter::Hover(Finger& finger, const PointerEvent& event, const Ref<SceneObject>& hit) {
    // Compares targets rather than hits, so moving between two children of one button brings no
    // exit and enter.
    if (const Ref<SceneObject> target = PointerTarget(hit); target != finger.Hovered) {
        Tell(std::exchange(finger.Hovered, target), &IPointerHandler::OnPointerExit, event);
        Tell(target, &IPointerHandler::OnPointerEnter, event);
    }
}

} // namespace kestrel::engine
