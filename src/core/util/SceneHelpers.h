#pragma once

#include "engine/canvas/Box2.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::engine {
class Camera;
class UIRect;
} // namespace kestrel::engine

namespace kestrel::core {

/// Its object keeps its layer in SetLayerRecursivelyForType.
class IgnoreSetLayer final : public Component {};

struct SceneObjectExtensions {
    static void SetLayerRecursively(SceneObject& root, int layer) { root.SetLayerRecursively(layer); }

    /// Only the objects of the tree that have a T.
    template <class T>
    static void SetLayerRecursivelyForType(SceneObject& root, int layer) {
        root.ForEachInTree([layer](SceneObject& object) {
            if (object.GetComponent<T>() && !object.GetComponent<IgnoreSetLayer>()) {
                object.SetLayer(layer);
            }
        });
    }
};

struct UIRectExtensions {
    /// Grown around its centre by `sizeAddition`, which is in the rectangle's own units.
    [[nodiscard]] static Box2 GetWorldRect(const UIRect& rect, Vec2 sizeAddition = {});
    /// The anchored position that puts `to` over `from`.
    [[nodiscard]] static Vec2 SwitchToRect(const UIRect& from, const UIRect& to);
    [[nodiscard]] static bool IsTouchOverRect(const UIRect& rect);
};

struct RenderHelpers {
    /// Draws the models of a template for one frame, as if it stood at `origin`, moved, turned and scaled.
    /// Without a camera, every camera sees them.
    static void RenderTemplate(const Camera* camera, const Ref<SceneObject>& original, const SceneObject& origin,
                               Vec3 offset = {}, const Quat& rotation = {}, Vec3 scale = Vec3(1));
};

} // namespace kestrel::core
