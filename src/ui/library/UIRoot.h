#pragma once

#include "engine/base/Math.h"

namespace kestrel::engine {
class Camera;
class SceneObject;
} // namespace kestrel::engine

namespace kestrel::ui {

/// The one canvas under which every screen is drawn, made on first use.
class UIRoot {
public:
    static constexpr Vec2 ReferenceResolution{1440, 2880};

    [[nodiscard]] static SceneObject& Canvas();

    /// These give canvas units from the middle of the screen.
    [[nodiscard]] static Vec2 ProjectScreenCoordinate(Vec2 pixel);
    [[nodiscard]] static Vec2 ProjectWorldCoordinate(Vec3 point);
    [[nodiscard]] static Vec2 ProjectWorldCoordinate(const Camera& camera, Vec3 point);

    [[nodiscard]] static bool IsPointerOverUI(int pointerId);
};

} // namespace kestrel::ui
