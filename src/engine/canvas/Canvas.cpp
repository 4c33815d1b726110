/*
 * Relates canvas units to screen pixels, and registers canvases with the CanvasSystem while they
 * are enabled.
 */
#include "engine/canvas/Canvas.h"

#include "engine/base/Application.h"
#include "engine/canvas/CanvasSystem.h"

namespace kestrel::engine {

Canvas* Canvas::Of(const SceneObject& object) {
    // The parents are asked first, so an outer canvas wins over a nearer one.
    Canvas* outer = object.Parent() ? Of(*object.Parent()) : nullptr;
    return outer ? outer : object.GetComponent<Canvas>().Get();
}

Box2 Canvas::SafeArea() {
    return PixelRect();
}

Box2 Canvas::PixelRect() {
    // At least one pixel each way, so that Size never divides by a scale of zero.
    return {Vec2(0), glm::max(Vec2(PerGame<Application>().ScreenSize), 1.0f)};
}

float Canvas::Scale() const {
    // With the default reference, 1080 by 1920 pixels give 0.75 and 0.667. The smaller is the
    // scale, and Size becomes 1620 by 2880.
    const Vec2 ratio = PixelRect().Size() / ReferenceSize;
    return std::min(ratio.x, ratio.y);
}

Vec2 Canvas::Size() const {
    return PixelRect().Size() / Scale();
}

Affine2 Canvas::ToScreen() const {
    return {{Scale(), 0}, {0, Scale()}, PixelRect().Center()};
}

void Canvas::OnEnable() {
    PerGame<CanvasSystem>().Add(*this);
}

void Canvas::OnDisable() {
    if (auto* system = FindPerGame<CanvasSystem>()) {
        system->Remove(*this);
    }
}

} // namespace kestrel::engine
