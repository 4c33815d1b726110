/*
 * Finds attach points by tag and places the special ones. Start moves those anchored to a lane or
 * the camera from the rig to the topmost object, which frees them from the skeleton's animation,
 * and LateUpdate then sets their positions in each frame.
 */
#include "run/character/Rig.h"

#include "run/player/Lanes.h"

namespace kestrel::run {
namespace {

bool IsAnchored(const AttachPoint& point) {
    return point.AnchorToLane || point.AnchorToCamera;
}

} // namespace

Ref<SceneObject> AttachPointsComponent::GetAttachPoint(DataTag attachTag) const {
    const auto found = std::ranges::find(AttachPoints, attachTag, &AttachPoint::ReferenceTag);
    return found != AttachPoints.end() ? found->Transform : nullptr;
}

void AttachPointsComponent::Start() {
    SceneObject* root = &Object();
    while (root->Parent()) {
        root = root->Parent();
    }
    for (const AttachPoint& point : AttachPoints) {
        if (IsAnchored(point)) {
            point.Transform->SetParent(root, false);
            point.Transform->SetLocalPosition(point.Offset);
            point.Transform->SetLocalRotation(Euler(point.Rotation));
        }
    }
}

void AttachPointsComponent::LateUpdate() {
    for (const AttachPoint& point : AttachPoints) {
        SceneObject& transform = *point.Transform;
        if (point.AnchorToLane) {
            const float height = point.FollowY && transform.Parent() ? transform.Parent()->Position().y : 0;
            // The x is the lane's centre wherever the rider is, while z still comes from the
            // parent, here the topmost object since Start.
            transform.SetPosition({Lanes::Center(point.LaneAnchor), height, transform.Position().z});
            if (point.LockRotation) {
                transform.SetRotation(Euler(point.Rotation));
            }
        }
        if (point.AnchorToCamera && _camera) {
            transform.SetPosition(_camera->Position());
        }
        if (point.LockX) {
            const Vec3 position = transform.Position();
            transform.SetPosition({point.LockedTransform->Position().x, position.y, position.z});
            // The world x is set first and then read back as a local one, so that clearing the
            // local y and z keeps it.
            transform.SetLocalPosition({transform.LocalPosition().x, 0, 0});
        }
    }
}

void AttachPointsComponent::OnDestroy() {
    for (const AttachPoint& point : AttachPoints) {
        // These no longer hang below the rig and would outlive it.
        if (IsAnchored(point)) {
            Destroy(point.Transform);
        }
    }
}

} // namespace kestrel::run
