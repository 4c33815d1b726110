#pragma once

#include "engine/render/Renderer.h"

namespace kestrel::engine {

/// Draws a model at its object. All that share a mesh and a material are one draw.
class MeshRenderer : public Renderer {
public:
    std::shared_ptr<engine::Mesh> Mesh;
    bool CastsShadow = false; ///< A round shadow on the ground below.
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
    bool CastsShadow = true; ///< A round shadow on the ground below.
    /// When there are any, a shadow of `AnchorShadowRadius` lies below each of them instead of below this object.
    std::vector<Ref<SceneObject>> ShadowAnchors;
    float AnchorShadowRadius = 0.5f;
    KESTREL_FIELDS_AFTER(Renderer, Mesh, Bones, CastsShadow, ShadowAnchors, AnchorShadowRadius)

    /// Takes as bones the objects below `rig` that are named like the joints, and makes those that are missing in
    /// their rest pose.
    void BindBones(SceneObject& rig);

    void Awake() override;
    void Submit(RenderQueue& queue) override;
};

} // namespace kestrel::engine
