#pragma once

#include "engine/canvas/Box2.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::engine {
class Camera;
class Renderer;
class TypeRegistry;
class UIRect;
} // namespace kestrel::engine

namespace kestrel::core {

/// Its object keeps its layer in SetLayerRecursivelyForType.
class IgnoreSetLayer final : public Component {};

/// Tells a level editor how to snap its object. The game does not read it.
class Snappable final : public Component {
public:
    KESTREL_FIELDS(_snapX, _snapY, _snapZ, _halfSnapX, _snapHeight, _snapDepth)

private:
    bool _snapX = true;
    bool _snapY = true;
    bool _snapZ = true;
    bool _halfSnapX = false;
    float _snapHeight = 2;
    float _snapDepth = 3;
};

void RegisterSceneMarkerTypes(TypeRegistry& types);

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
    /// The same for one renderer of the template.
    static void RenderMeshInTemplate(const Camera* camera, const Renderer& renderer, const SceneObject& original,
                                     const SceneObject& origin, Vec3 offset = {}, const Quat& rotation = {},
                                     Vec3 scale = Vec3(1));
    /// Draws nothing for a renderer without a model.
    static void RenderMesh(const Camera* camera, const Renderer& renderer, const Mat4& matrix);
};

} // namespace kestrel::core
