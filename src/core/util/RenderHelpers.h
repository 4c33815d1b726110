#pragma once

#include "engine/scene/SceneObject.h"

namespace kestrel::engine {
class Camera;
class Renderer;
} // namespace kestrel::engine

namespace kestrel::core {

/// Draws models for one frame without a scene object of their own.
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
