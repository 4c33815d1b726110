#pragma once

#include "engine/base/Signal.h"
#include "engine/canvas/Box2.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrel::engine {

class Canvas;
class DrawList2D;

/// A label or control that the player can see.
struct VisibleElement {
    std::string Name; ///< The field that holds it, without its underscore; else its object's name.
    std::string Kind; ///< "label", "button", "slider", "toggle" or "touch".
    std::string Text; ///< Without tags; for a control, that of the first label inside it.
    Box2 Bounds;      ///< Pixels from the top left.
    bool Enabled = true;
};

/// Lays out, touches and draws every canvas; reach it with `PerGame<CanvasSystem>()`.
///
/// Touches reach controls at the start of a frame, before any update. Layout follows the animators. Only `Draw` needs
/// pixels, so everything else is the same without a graphics device.
class CanvasSystem {
public:
    CanvasSystem();
    ~CanvasSystem();

    /// A control wants this sound event played.
    Signal<const AssetRef&> SoundRequested;

    /// Whether the finger's latest sample (its start, when it began in this frame) is on something that takes touches.
    [[nodiscard]] bool IsPointerOverUI(int fingerId) const;
    /// The topmost object that takes touches at this pixel.
    [[nodiscard]] Ref<SceneObject> HitTest(Vec2 pixel);

    /// A touch on a control selects it, and a touch anywhere else selects nothing.
    [[nodiscard]] Ref<SceneObject> Selected() const;
    void Select(Ref<SceneObject> object);

    /// In drawing order.
    [[nodiscard]] std::vector<VisibleElement> ListVisible();

    void Draw(DrawList2D& list);

private:
    friend class Canvas;

    struct State;
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    void Refresh();
    void RouteTouches();

    std::unique_ptr<State> _state;
};

} // namespace kestrel::engine
