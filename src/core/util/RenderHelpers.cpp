/*
 * Draws the meshes of an object tree for a single frame at a place other than their own.
 * RenderTemplate hands the tree's plain and skinned renderers one by one to RenderMeshInTemplate,
 * which works out the matrix, and RenderMesh passes the draw to the game's RenderWorld. The
 * template and the origin are only read, never moved.
 */
#include "core/util/RenderHelpers.h"

#include "engine/base/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

namespace kestrel::core {

namespace {

Mat4 Translation(Vec3 offset) {
    return ComposeMatrix(offset, {}, Vec3(1));
}

// Null for a renderer of any other kind, since a pointer dynamic_cast yields null instead of
// throwing.
std::shared_ptr<Mesh> MeshOf(const Renderer& renderer) {
    if (const auto* plain = dynamic_cast<const MeshRenderer*>(&renderer)) {
        return plain->Mesh;
    }
    const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer);
    return skinned ? skinned->Mesh : nullptr;
}

} // namespace

void RenderHelpers::RenderTemplate(const Camera* camera, const Ref<SceneObject>& original, const SceneObject& origin,
                                   Vec3 offset, const Quat& rotation, Vec3 scale) {
    if (!original) {
        return;
    }
    for (const Ref<MeshRenderer>& renderer : original->GetComponentsInChildren<MeshRenderer>(true)) {
        RenderMeshInTemplate(camera, *renderer, *original, origin, offset, rotation, scale);
    }
    for (const Ref<SkinnedMeshRenderer>& renderer : original->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        RenderMeshInTemplate(camera, *renderer, *original, origin, offset, rotation, scale);
    }
}

void RenderHelpers::RenderMeshInTemplate(const Camera* camera, const Renderer& renderer, const SceneObject& original,
                                         const SceneObject& origin, Vec3 offset, const Quat& rotation, Vec3 scale) {
    const Vec3 pivot = origin.Position() + offset;
    // Read from the right: out of the template's world space, scaled and moved, into the origin's
    // space, then turned about the pivot. With an unrotated origin of scale 1 at (10, 0, 0) and an
    // offset of (0, 2, 0), the template's root lands on (10, 2, 0). That is the pivot, so the turn
    // leaves it there.
    const Mat4 placement = ComposeMatrix(pivot, rotation, Vec3(1)) * Translation(-pivot) * origin.WorldMatrix() *
                           ComposeMatrix(offset, {}, scale) * glm::inverse(original.WorldMatrix());
    RenderMesh(camera, renderer, placement * renderer.Object().WorldMatrix());
}

void RenderHelpers::RenderMesh(const Camera* camera, const Renderer& renderer, const Mat4& matrix) {
    if (std::shared_ptr<Mesh> mesh = MeshOf(renderer)) {
        PerGame<RenderWorld>().DrawMesh({std::move(mesh), matrix,
                                         renderer.Materials.empty() ? nullptr : renderer.Materials.front(),
                                         renderer.Object().Layer(), camera});
    }
}

} // namespace kestrel::core
