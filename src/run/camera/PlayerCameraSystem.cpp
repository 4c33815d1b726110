/*
 * Turns the rider's stumble flags into camera events, which share one tag so that the second
 * undoes the first.
 */
#include "run/camera/PlayerCameraSystem.h"

#include "gamedata/DataTags.h"
#include "run/camera/CameraComponents.h"
#include "run/character/CharacterComponents.h"
#include "run/flow/SharedData.h"
#include "run/player/MovementComponents.h"

namespace kestrel::run {

void PlayerCameraSystem::Run(EcsSystems& systems) {
    const Entity player = World().FirstEntityWithComponent<Player, PlayerAnimationValuesComponent>();
    const auto& values = World().GetOrFallback<PlayerAnimationValuesComponent>(player);
    Events& events = systems.Shared<SharedData>().Events;
    // The flags are tested separately: if both are set in one frame, the transition in is pushed
    // before the transition out.
    if (values.StumblingBeginTriggered) {
        events.Push(CameraTransitionInEvent{DataTags::Camera::Stumble});
    }
    if (values.StumblingEndTriggered) {
        events.Push(CameraTransitionOutEvent{DataTags::Camera::Stumble});
    }
}

} // namespace kestrel::run
