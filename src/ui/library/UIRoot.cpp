/*
 * Makes the canvas on which the views stand and turns screen pixels and world points into its
 * units. The canvas is kept per game, and whichever function needs it first brings it about. World
 * points go through a camera to pixels and then take the same path as pixels.
 */
#include "ui/library/UIRoot.h"

#include "engine/base/Application.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/render/Camera.h"

namespace kestrel::ui {
namespace {

struct RootCanvas {
    RootCanvas() {
        const Ref<SceneObject> object = SceneObject::Create("Canvas", SceneObject::Create("UIRoot"));
        object->SetLayer(Layers::UI);
        Canvas = object->AddComponent<engine::Canvas>(
            [](engine::Canvas& canvas) { canvas.ReferenceSize = UIRoot::ReferenceResolution; });
    }

    Ref<engine::Canvas> Canvas;
};

} // namespace

SceneObject& UIRoot::Canvas() {
    return PerGame<RootCanvas>().Canvas->Object();
}

// The pixel becomes a share of the screen, is shifted so that the middle is zero, and is scaled to
// the canvas. On a canvas of 1440 by 2880, pixel (0, 0) gives (-720, -1440).
Vec2 UIRoot::ProjectScreenCoordinate(Vec2 pixel) {
    return (pixel / Vec2(PerGame<Application>().ScreenSize) - 0.5f) * PerGame<RootCanvas>().Canvas->Size();
}

Vec2 UIRoot::ProjectWorldCoordinate(Vec3 point) {
    const Camera* camera = Camera::Main();
    if (!camera) {
        throw InvalidOperationException("There is no main camera to project through");
    }
    return ProjectWorldCoordinate(*camera, point);
}

Vec2 UIRoot::ProjectWorldCoordinate(const Camera& camera, Vec3 point) {
    return ProjectScreenCoordinate(Vec2(camera.WorldToScreenPoint(point)));
}

bool UIRoot::IsPointerOverUI(int pointerId) {
    return PerGame<CanvasSystem>().IsPointerOverUI(pointerId);
}

} // namespace kestrel::ui
