/*
 * Takes a reported death to its timeline and, after a revive, brings rider and guard back into the
 * run. `RunOverSystem` and `RevivePromptSystem` split the deaths between them by `IsRevivable()`.
 * `Reviving` then drives the rest: `ReviveSystem` ends the dying, the position system undoes the
 * pose, and `ReviveClearSystem` removes the mark, so it has to run after the other two.
 */
#include "run/revive/ReviveSystems.h"

#include "engine/base/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "gamedata/DataTags.h"
#include "run/camera/CameraComponents.h"
#include "run/character/CharacterComponents.h"
#include "run/character/Rig.h"
#include "run/guard/GuardComponents.h"
#include "run/player/MovementComponents.h"
#include "run/timeline/TimelineEvents.h"

namespace kestrel::run {

namespace {

constexpr Vec3 PoseRotation{16, 0, 0};
/// How far in front of the camera the height of the pose is measured.
constexpr float PoseDepth = 5;

void SetSkinLayer(SceneObject& character, int layer) {
    for (const auto& skin : character.GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        skin->Object().SetLayer(layer);
    }
}

void ResetLocalPose(SceneObject& rig) {
    rig.SetLocalPosition({});
    rig.SetLocalRotation({});
}

} // namespace

void RunOverSystem::Run(EcsSystems& systems) {
    SharedData& shared = systems.Shared<SharedData>();
    for (const DeathEvent death : shared.Events.All<DeathEvent>()) {
        if (death.IsRevivable()) {
            continue;
        }
        // A death without a reason takes the finish tag, and one with a reason the terminate tag,
        // unless the reason is water, which has its own.
        const DataTag onLand = death.Reason == DeathReason::None ? _finish : _terminate;
        shared.TimelineEvents.Push(TimelineEvent{.Tag = death.Reason == DeathReason::Water ? _water : onLand});
    }
}

void RevivePromptSystem::Run(EcsSystems& systems) {
    SharedData& shared = systems.Shared<SharedData>();
    for (const DeathEvent death : shared.Events.All<DeathEvent>()) {
        if (death.IsRevivable()) {
            shared.TimelineEvents.Push(
                TimelineEvent{.Tag = death.Reason == DeathReason::Water ? _waterRevive : _revive});
        }
    }
}

void ReviveSystem::Run(EcsSystems& systems) {
    // Asks for `Dying` as well as `Reviving`, and removes `Dying` below, so a revive is handled
    // once although `Reviving` stays on for the systems that follow.
    for (const Entity player : World().Filter<Player, Dying, Reviving, Position>()) {
        systems.Shared<SharedData>().Events.Push(DespawnEvent{.Position = World().Get<Position>(player)});
        if (World().Has<PlayerWaterComponent>(player)) {
            World().GetOrAdd<PlayerJumpToGroundComponent>(player);
        }
        World().Del<Dying>(player);
        World().Del<Stumbling>(player);
    }
}

void PlayerGuardRevivePositionSystem::Run(EcsSystems&) {
    bool poseWanted = false;
    // Requests are collected and emptied before the players are looked at, so a request is used up
    // even if there is no guard to pose.
    for (const Entity game : World().Filter<GameComponent, EventComponent<EndRunPositionEvent>>()) {
        auto& requests = World().Get<EventComponent<EndRunPositionEvent>>(game);
        poseWanted = poseWanted || !requests.Empty();
        requests.Reset();
    }
    const bool revived = !World().Filter<PlayerReferencesComponent, Reviving>().Empty();

    for (const Entity player : World().Filter<PlayerReferencesComponent>()) {
        for (const Entity guard : World().Filter<GuardReferencesComponent, GuardFollowComponent>()) {
            if (poseWanted) {
                Pose(player, guard);
            }
            // Comes after `Pose`, so that a revive in the same frame wins and leaves nobody posed.
            if (revived) {
                Release(player, guard);
            }
        }
    }
}

void PlayerGuardRevivePositionSystem::Pose(Entity player, Entity guard) {
    const auto& rider = World().Get<PlayerReferencesComponent>(player);
    SceneObject& guardRig = *World().Get<GuardReferencesComponent>(guard).RigTransform;
    World().Get<GuardFollowComponent>(guard).StopFollow = true;
    guardRig.SetLayerRecursively(_config->EndRunLayer);
    SetSkinLayer(*rider.SceneObject, Layers::Posed);

    const Ref<Camera> camera = FindMainCamera(World());
    Vec3 place = rider.Transform->Position();
    const float screenY = static_cast<float>(PerGame<Application>().ScreenSize.y) * _config->EndPosScreenY;
    // Just the height is taken from the screen, at `PoseDepth` from the camera; x and z stay the
    // rider's. With a screen 2000 high and `EndPosScreenY` at 0.25, the point lies at 500.
    place.y = camera->ScreenToWorldPoint({camera->WorldToScreenPoint(place).x, screenY, PoseDepth}).y;

    guardRig.SetPosition(place);
    guardRig.SetRotation(Euler(PoseRotation));
    SceneObject& riderRig = rider.RigComponent->Object();
    // Moves the rig and not the rider's own transform, so clearing the rig's local pose in
    // `Release` is enough to put it back.
    riderRig.SetPosition(place);
    riderRig.SetLocalRotation(Euler(PoseRotation));
}

void PlayerGuardRevivePositionSystem::Release(Entity player, Entity guard) {
    const auto& rider = World().Get<PlayerReferencesComponent>(player);
    SceneObject& guardRig = *World().Get<GuardReferencesComponent>(guard).RigTransform;
    World().Get<GuardFollowComponent>(guard).StopFollow = false;
    // The layers in use before the pose are not remembered: guard and skins both go to `Default`.
    guardRig.SetLayerRecursively(Layers::Default);
    SetSkinLayer(*rider.SceneObject, Layers::Default);
    ResetLocalPose(guardRig);
    ResetLocalPose(rider.RigComponent->Object());
}

void ReviveClearSystem::Run(EcsSystems& systems) {
    for (const Entity player : World().Filter<Player, Reviving>()) {
        systems.Shared<SharedData>().TimelineEvents.Push(DestroyTimelineEvent{DataTags::Timelines::ReviveToRun});
        // While the mark stays, the position system releases the pose again in each frame, which
        // would undo a new `Pose` at once.
        World().Del<Reviving>(player);
    }
}

} // namespace kestrel::run
