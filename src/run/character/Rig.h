#pragma once

#include "engine/animation/Animator.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

/// A place on a character where items and effects hang.
struct AttachPoint {
    DataTag ReferenceTag;
    Ref<SceneObject> Transform;
    Ref<SceneObject> LockedTransform;
    bool AnchorToCamera = false;
    bool AnchorToLane = false;
    bool LockX = false; ///< Takes the world x of `LockedTransform`.
    int LaneAnchor = 0;
    bool FollowY = false;
    bool LockRotation = false;
    Vec3 Offset;
    Vec3 Rotation;
    KESTREL_FIELDS(ReferenceTag, Transform, LockedTransform, AnchorToCamera, AnchorToLane, LockX, LaneAnchor, FollowY,
                   LockRotation, Offset, Rotation)
};

/// The attach points of a rig. Those anchored to a lane or the camera leave the rig when it starts.
class AttachPointsComponent : public Component {
public:
    std::vector<AttachPoint> AttachPoints;
    KESTREL_FIELDS(AttachPoints)

    /// Empty for a tag that the rig lacks.
    [[nodiscard]] Ref<SceneObject> GetAttachPoint(DataTag attachTag) const;
    void SetCameraTarget(const Ref<SceneObject>& cameraTransform) { _camera = cameraTransform; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Ref<SceneObject> _camera;
};

/// The root of a character's skeleton.
class RigComponent : public Component {
public:
    Ref<engine::Animator> Animator;
    Ref<run::AttachPointsComponent> AttachPointsComponent;
    KESTREL_FIELDS(Animator, AttachPointsComponent)

    [[nodiscard]] Ref<SceneObject> GetAttachPoint(DataTag tag) const {
        return AttachPointsComponent->GetAttachPoint(tag);
    }
};

} // namespace kestrel::run
