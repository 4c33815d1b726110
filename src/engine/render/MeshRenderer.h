#pragma once

#include "engine/render/Renderer.h"

namespace kestrel::engine {

/// Draws a model at its object. All that share a mesh and a material are one draw.
class MeshRenderer : public Renderer {
public:
    std::shared_ptr<engine::Mesh> Mesh;
    bool CastsShadow = false; ///< A soft shadow on the ground below, as wide and long as the model.
    KESTREL_FIELDS_AFTER(Renderer, Mesh, CastsShadow)

    [[nodiscard]] Bounds WorldBounds() const;
    void Submit(RenderQueue& queue) override;
};

/// Draws a jointed figure posed by scene objects, in one draw.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<engine::Mesh> Mesh;
    /// In the order of the mesh's `BoneNames()`. Left empty in a template, they are found or made below this object
    /// on waking. A joint without a bone keeps its rest pose in its parent.
    std::vector<Ref<SceneObject>> Bones;
    bool CastsShadow = true; ///< A soft shadow on the ground below, as wide and long as the figure at rest.
    /// When there are any, a shadow lies below each of them instead of below this object, along the anchor's z. It
    /// fades as the anchor rises above its height at rest.
    std::vector<Ref<SceneObject>> ShadowAnchors;
    float AnchorShadowRadius = 0.5f;
    /// Across and along, for each anchor in turn; a circle of `AnchorShadowRadius` where none is given.
    std::vector<Vec2> AnchorShadowSizes;
    /// The same figure with fewer triangles, on the same joints: drawn while the figure at rest fills less than
    /// `FarShare` of the view's height. A mesh on other joints is never drawn.
    std::shared_ptr<engine::Mesh> FarMesh;
    float FarShare = 0;
    KESTREL_FIELDS_AFTER(Renderer, Mesh, Bones, CastsShadow, ShadowAnchors, AnchorShadowRadius, AnchorShadowSizes,
                         FarMesh, FarShare)

    /// The mesh that a camera at `distance` with that projection sees; `focal` is the projection's vertical scale.
    [[nodiscard]] const engine::Mesh& MeshAt(float distance, float focal) const;

    /// Takes as bones the objects below `rig` that are named like the joints, and makes those that are missing in
    /// their rest pose.
    void BindBones(SceneObject& rig);

    void Awake() override;
    void Submit(RenderQueue& queue) override;
};

} // namespace kestrel::engine
