#pragma once

#include "engine/base/Math.h"

namespace kestrel::engine {

struct PointerEvent {
    int FingerId = 0;
    Vec2 Position{0};      ///< Pixels from the bottom left.
    Vec2 Delta{0};         ///< Pixels since the previous event.
    Vec2 PressPosition{0}; ///< Where the finger went down.
};

/// A component with this interface makes its object's rectangle take touches. A touch goes to the handlers on the
/// topmost object under it, or on the nearest object above that has any.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;

    virtual void OnPointerDown(const PointerEvent&) {}
    /// The press is over: the finger was lifted or cancelled, or a drag took it away.
    virtual void OnPointerUp(const PointerEvent&) {}
    /// Lifted on the object that it went down on; follows `OnPointerUp`.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnDeselect() {}
};

/// Gets the fingers that move after going down on or below its object; its rectangle takes touches too.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;

    /// False leaves a drag in this direction to a handler further up.
    [[nodiscard]] virtual bool AcceptsDrag(Vec2 /*movement*/) const { return true; }
    /// A finger went down and may become a drag.
    virtual void OnPotentialDrag(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnWheel(float /*notches*/) {}
};

} // namespace kestrel::engine
