/*
 * Turns scene objects with models into entries of the render queue: the mesh first, then soft
 * shadows for what casts them. A rigid model goes in with its world matrix. A jointed one first
 * gets its bones by name, on waking, and at each submit a matrix per joint is built from them,
 * relative to the camera. The same matrices serve the near and the far mesh, so the far one is
 * taken only when its joints match in number.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderQueue.h"

namespace kestrel::engine {
namespace {

/// Across and along z.
Vec2 ShadowRadii(const Bounds& bounds) {
    return Vec2(bounds.Size.x, bounds.Size.z) * 0.5f;
}

} // namespace

Bounds MeshRenderer::WorldBounds() const {
    return (Mesh ? Mesh->LocalBounds() : Bounds()).Transformed(Object().WorldMatrix());
}

void MeshRenderer::Submit(RenderQueue& queue) {
    // The shadow is queued only if `AddMesh` returns true, so the mesh has to be submitted first.
    if (Mesh && queue.AddMesh(*Mesh, Object().WorldMatrix(), SharedMaterial(), Tint) && CastsShadow) {
        const Bounds bounds = WorldBounds();
        queue.AddShadow({bounds.Center.x, bounds.Min().y, bounds.Center.z}, ShadowRadii(bounds), Object().Forward(), 0,
                        SharedMaterial());
    }
}

void SkinnedMeshRenderer::BindBones(SceneObject& rig) {
    Bones.clear();
    // A parent must come before its children in the joints, since a new bone is hung below the
    // entry that its parent already has in `Bones`. Bones that are found keep the pose they have.
    for (const MeshJoint& joint : Mesh->Joints()) {
        Ref<SceneObject> bone = rig.Find(joint.Name);
        if (!bone) {
            bone = SceneObject::Create(joint.Name,
                                       joint.Parent < 0 ? rig : *Bones[static_cast<std::size_t>(joint.Parent)]);
            bone->SetLocalPosition(joint.Position);
            bone->SetLocalRotation(joint.Rotation);
        }
        Bones.push_back(bone);
    }
}

void SkinnedMeshRenderer::Awake() {
    if (Mesh && Bones.empty()) {
        BindBones(Object());
    }
}

const engine::Mesh& SkinnedMeshRenderer::MeshAt(float distance, float focal) const {
    // The pose is built for the joints of `Mesh`, so a far mesh with another number of them could
    // not take it.
    if (!FarMesh || FarShare <= 0 || FarMesh->Joints().size() != Mesh->Joints().size()) {
        return *Mesh;
    }
    const float scale = glm::length(Vec3(Object().WorldMatrix()[0]));
    // Of the view's height, which is 2 at the projection's scale.
    const float share = Mesh->LocalBounds().Size.y * scale * focal / (2 * std::max(distance, 0.01f));
    // With a height of 1.8, scale 1, focal 1.5 and distance 10, the share is 2.7 / 20 = 0.135, so
    // a `FarShare` of 0.2 picks the far mesh.
    return share < FarShare ? *FarMesh : *Mesh;
}

void SkinnedMeshRenderer::Submit(RenderQueue& queue) {
    if (!Mesh) {
        return;
    }
    const std::vector<MeshJoint>& joints = Mesh->Joints();
    if (joints.empty()) {
        queue.AddMesh(*Mesh, Object().WorldMatrix(), SharedMaterial(), Tint);
        return;
    }
    // Far out, world matrices are rounded to millimetres one by one, which would make the limbs tremble. So the pose
    // is built from local poses, relative to the camera.
    const SceneObject* frame = Object().Parent() ? Object().Parent() : &Object();
    // Climbs the parents up to `frame` and takes the camera's position off there, once; everything
    // below is multiplied from small local values. A bone outside the frame's tree ends at its own
    // root instead.
    const auto relative = [&](const auto& self, const SceneObject& object) -> Mat4 {
        if (&object == frame || !object.Parent()) {
            Mat4 matrix = object.WorldMatrix();
            matrix[3] -= Vec4(queue.CameraPosition(), 0);
            return matrix;
        }
        return self(self, *object.Parent()) *
               ComposeMatrix(object.LocalPosition(), object.LocalRotation(), object.LocalScale());
    };
    std::array<Mat4, MaxJoints> pose;
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const MeshJoint& joint = joints[i];
        pose[i] = i < Bones.size() && Bones[i] ? relative(relative, *Bones[i])
                                               : (joint.Parent < 0 ? relative(relative, Object())
                                                                   : pose[static_cast<std::size_t>(joint.Parent)]) *
                                                     ComposeMatrix(joint.Position, joint.Rotation, Vec3(1));
    }
    // Only now, in a second pass: a joint without a bone builds on its parent's pose, which must
    // not yet hold the inverse bind.
    for (std::size_t i = 0; i < joints.size(); ++i) {
        pose[i] *= joints[i].InverseBind;
    }

    const Bounds& rest = Mesh->LocalBounds();
    const float scale = glm::length(Vec3(Object().WorldMatrix()[0]));
    const Vec3 center = Vec3(pose[0] * Vec4(rest.Center, 1)) + queue.CameraPosition();
    // A cube as wide as the diagonal of the rest box holds that box however it is turned; the
    // factor 1.2 leaves room for limbs that reach out of it.
    if (!queue.Sees({center, Vec3(glm::length(rest.Size) * scale * 1.2f)}, SharedMaterial())) {
        return;
    }
    queue.AddPosedMesh(MeshAt(glm::length(center - queue.CameraPosition()), queue.Focal()),
                       {pose.data(), joints.size()}, SharedMaterial(), Tint);
    if (!CastsShadow) {
        return;
    }
    if (ShadowAnchors.empty()) {
        queue.AddShadow({center.x, Object().Position().y, center.z}, ShadowRadii(rest) * scale * 0.8f,
                        Object().Forward(), 0, SharedMaterial());
    }
    for (std::size_t i = 0; i < ShadowAnchors.size(); ++i) {
        const Ref<SceneObject>& anchor = ShadowAnchors[i];
        if (!anchor) {
            continue;
        }
        const Vec2 size = i < AnchorShadowSizes.size() ? AnchorShadowSizes[i] : Vec2(AnchorShadowRadius);
        // Its height at rest above the figure's origin, so that a rider who stands casts the darkest shadow.
        const auto joint = std::ranges::find(joints, anchor->Name(), &MeshJoint::Name);
        // The inverse of the inverse bind is the joint's place in the model at rest: a height of
        // 0.9 there at scale 2 gives 1.8. An anchor that is named like no joint counts from 0.
        const float rest = joint == joints.end() ? 0 : glm::inverse(joint->InverseBind)[3].y * scale;
        queue.AddShadow(anchor->Position(), size * scale, anchor->Forward(), rest, SharedMaterial());
    }
}

} // namespace kestrel::engine
