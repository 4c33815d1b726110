#pragma once

#include "engine/scene/SceneObject.h"
#include "gamedata/DataTag.h"

namespace kestrel::engine {
class Camera;
class EcsWorld;
class VirtualCamera;
} // namespace kestrel::engine

namespace kestrel::run {

class KestrelCameraShake;
class KestrelFollowCamera;
struct SharedData;

/// A real camera.
struct CameraComponent {
    Ref<engine::Camera> Camera;
    int Priority = 0;
    DataTag Tag;
    KESTREL_FIELDS(Camera, Priority, Tag)
};

/// One of the rig's points of view.
struct VirtualCameraComponent {
    DataTag CameraTag;
    Ref<engine::VirtualCamera> VirtualCamera;
    Ref<KestrelFollowCamera> FollowComponent;
    Ref<KestrelCameraShake> CameraShake;
};

/// Marks the rig's camera that shows the collision volumes; it is on exactly while the debug setting `ShowColliders`
/// is.
class DebugColliderCamera final : public Component {};

/// What the cameras follow.
struct CameraTargetComponent {
    Ref<SceneObject> Transform;
    bool Grounded = false;
};

/// A frame event: switches on the virtual cameras with this tag.
struct CameraTransitionInEvent {
    DataTag CameraTag;
    KESTREL_FIELDS(CameraTag)
    void Push(SharedData& shared) const;
};

/// A frame event: switches them off.
struct CameraTransitionOutEvent {
    DataTag CameraTag;
    KESTREL_FIELDS(CameraTag)
    void Push(SharedData& shared) const;
};

/// A frame event; only the frame's last one shakes.
struct CameraShakeEvent {
    DataTag Tag;
};

/// The last camera tagged `Main`; empty when there is none.
[[nodiscard]] Ref<Camera> FindMainCamera(EcsWorld& world);

} // namespace kestrel::run
