/*
 * Queues camera transitions among the frame's shared events, where CameraManagerSystem picks them
 * up, and looks up the main camera.
 */
#include "run/camera/CameraComponents.h"

#include "engine/ecs/EcsWorld.h"
#include "engine/render/Camera.h"
#include "gamedata/DataTags.h"
#include "run/flow/SharedData.h"

namespace kestrel::run {

// The event is pushed under its concrete type, which keeps switch-ons and switch-offs apart for
// the reader.
void CameraTransitionInEvent::Push(SharedData& shared) const {
    shared.Events.Push(*this);
}

void CameraTransitionOutEvent::Push(SharedData& shared) const {
    shared.Events.Push(*this);
}

Ref<Camera> FindMainCamera(EcsWorld& world) {
    Ref<Camera> main;
    for (const Entity entity : world.Filter<CameraComponent>()) {
        if (const CameraComponent& camera = world.Get<CameraComponent>(entity); camera.Tag == DataTags::Camera::Main) {
            main = camera.Camera;
        }
    }
    return main;
}

} // namespace kestrel::run
