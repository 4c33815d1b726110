/*
 * Runs the camera rig: CameraManagerSystem loads it, registers its virtual cameras as entities and
 * each frame applies transition events, target and shakes before it updates the brain. Load has to
 * finish before Init, which uses the brain found there. CameraTriggerTransitionSystem pushes a
 * game state's transition events, and CameraSetValuesFromPlayerSystem supplies the grounded flag
 * that FollowTarget passes on. CameraCleanupSystem switches off the virtual cameras that Init
 * registered.
 */
#include "run/camera/CameraSystems.h"

#include "core/features/DebugSettings.h"
#include "engine/assets/Assets.h"
#include "engine/camera/CameraBrain.h"
#include "engine/render/Camera.h"
#include "gamedata/DataTags.h"
#include "run/camera/KestrelCameraShake.h"
#include "run/camera/KestrelFollowCamera.h"
#include "run/flow/ConvertToEntity.h"
#include "run/flow/SharedData.h"
#include "run/player/MovementComponents.h"
#include "run/timeline/TimelineEvents.h"
#include "ui/library/UILayoutComponents.h"

namespace kestrel::run {
namespace {

template <class Marker>
bool AnyFullScreen(EcsWorld& screens) {
    for (const Entity entity : screens.Filter<Marker, ui::UIScreenInstance<>>()) {
        const Ref<ui::UIScreen>& screen = screens.Get<ui::UIScreenInstance<>>(entity).Screen;
        // The reference can be empty, and such an instance counts as not covering.
        if (screen && screen->IsFullScreen()) {
            return true;
        }
    }
    return false;
}

} // namespace

Task<> CameraManagerSystem::Load(EcsSystems&) {
    const AssetHandle load = PerGame<Assets>().LoadAsync<Template>(_config->VirtualCameraBrain.Address);
    co_await load.Done();
    // Taken before the release, so that this shared pointer keeps the template for the
    // instantiation below.
    const std::shared_ptr<Template> loaded = load.Result<Template>();
    load.Release();
    if (!loaded) {
        std::rethrow_exception(load.Error());
    }
    const Ref<SceneObject> rig = Instantiate(loaded->Root);
    _brain = rig->GetComponent<CameraBrain>();
    _brain->Output->LayerCullDistances = _config->GetCullDistances();
    for (const Ref<ConvertToEntity>& convertible : rig->GetComponentsInChildren<ConvertToEntity>()) {
        convertible->Convert(World());
    }
}

void CameraManagerSystem::Init(EcsSystems&) {
    if (const auto markers = _brain->Object().GetComponentsInChildren<DebugColliderCamera>(true); !markers.empty()) {
        _debugColliderCamera = Ref<SceneObject>(markers.front()->Object());
    }
    for (const auto& settings : _brain->Object().GetComponentsInChildren<VirtualCameraSettings>(true)) {
        const Entity entity = World().NewEntity();
        const Ref<KestrelCameraShake> shake = settings->VirtualCamera->Object().GetComponent<KestrelCameraShake>();
        World().Add(entity,
                    VirtualCameraComponent{settings->Tag, settings->VirtualCamera, settings->FollowComponent, shake});
        if (shake) {
            shake->InitPool(World().PackWithWorld(entity));
        }
    }
}

void CameraManagerSystem::Run(EcsSystems&) {
    for (const CameraTransitionInEvent event : _shared->Events.All<CameraTransitionInEvent>()) {
        SetCamerasActive(event.CameraTag, true);
    }
    // Handled after the switch-ons, so a tag that gets both events in one frame ends up off.
    for (const CameraTransitionOutEvent event : _shared->Events.All<CameraTransitionOutEvent>()) {
        SetCamerasActive(event.CameraTag, false);
    }
    for (const Entity entity : World().Filter<CameraTargetComponent>()) {
        FollowTarget(World().Get<CameraTargetComponent>(entity));
    }
    // Comes after the transitions and FollowTarget, so the brain works with this frame's active
    // cameras and target.
    _brain->ManualUpdate(_shared->Time.Delta);
    HideWorldBehindFullScreens();
    if (_debugColliderCamera && _debugColliderCamera->ActiveSelf() != _shared->Debug->ShowColliders) {
        _debugColliderCamera->SetActive(_shared->Debug->ShowColliders);
    }
}

void CameraManagerSystem::SetCamerasActive(DataTag tag, bool active) {
    for (const Entity entity : _virtualCameras) {
        if (const auto& camera = World().Get<VirtualCameraComponent>(entity); camera.CameraTag == tag) {
            camera.VirtualCamera->Object().SetActive(active);
        }
    }
}

// Only live cameras get the target and advance their shake. This relies on a single target: with
// several, the last would set the position and each would count the shake time down.
void CameraManagerSystem::FollowTarget(const CameraTargetComponent& target) {
    const std::vector<Ref<VirtualCamera>>& live = _brain->LiveCameras();
    for (const Entity entity : _virtualCameras) {
        const VirtualCameraComponent& camera = World().Get<VirtualCameraComponent>(entity);
        if (std::ranges::find(live, camera.VirtualCamera) == live.end()) {
            // Or the rest of an old shake would play when the camera comes back.
            World().DelIfExists<CameraShakeComponent>(entity);
            continue;
        }
        if (camera.FollowComponent) {
            camera.FollowComponent->TargetPosition = target.Transform->Position();
            camera.FollowComponent->Grounded = target.Grounded;
        }
        UpdateShake(entity, camera);
    }
}

// An event reuses the component of a shake that is still running instead of adding a second. The
// countdown follows in the same call, so with a frame of 0.02 a Time of 0.5 drops to 0.48, and a
// Time of 0.02 or less ends the shake at once.
void CameraManagerSystem::UpdateShake(Entity entity, const VirtualCameraComponent& camera) {
    if (const auto event = _shared->Events.Last<CameraShakeEvent>(); event && camera.CameraShake) {
        if (!World().Has<CameraShakeComponent>(entity)) {
            World().Add(entity, CameraShakeComponent{.Tag = event->Tag});
        }
        camera.CameraShake->OnCameraShake(World().Get<CameraShakeComponent>(entity));
    }
    if (CameraShakeComponent* shake = World().Find<CameraShakeComponent>(entity)) {
        shake->Time -= _shared->Time.Delta;
        // Noise time runs at its own pace: a gain of 2 takes off 0.04 for a frame of 0.02.
        shake->NoiseTime -= _shared->Time.Delta * shake->NoiseFrequencyGain;
        if (shake->Time <= 0) {
            World().Del<CameraShakeComponent>(entity);
        }
    }
}

void CameraManagerSystem::HideWorldBehindFullScreens() {
    const bool covered = AnyFullScreen<ui::UIScreenActivated>(*_ui);
    // Nothing changes in a frame without a marked full-screen screen. If one closes while another
    // opens in the same frame, covered wins and the cameras are off.
    if (covered || AnyFullScreen<ui::UIScreenDeactivated>(*_ui)) {
        for (const Entity entity : World().Filter<CameraComponent>()) {
            World().Get<CameraComponent>(entity).Camera->SetEnabled(!covered);
        }
    }
}

// Every camera tagged Main pushes an event, unlike FindMainCamera, which settles on one.
void RegisterCameraSystem::Init(EcsSystems& systems) {
    for (const Entity entity : World().Filter<CameraComponent>()) {
        if (const CameraComponent& camera = World().Get<CameraComponent>(entity);
            camera.Tag == DataTags::Camera::Main) {
            systems.Shared<SharedData>().TimelineEvents.Push(
                AddTimelineAnimatorEvent{_config->RootAnimatorTag, camera.Camera->Object().GetComponent<Animator>()});
        }
    }
}

CameraTriggerTransitionSystem::CameraTriggerTransitionSystem(GameState stateId,
                                                             const std::shared_ptr<CameraReferenceConfig>& config,
                                                             bool transitionIn)
    : _transitionIn(transitionIn) {
    for (const CameraReferenceConfig::StateCameraTag& entry : config->DefaultStateCameras) {
        // There is no break, so the last entry for the state wins; without a match the tag stays
        // empty and Run does nothing.
        if (entry.StateId == stateId) {
            _cameraTag = entry.CameraTag;
        }
    }
}

void CameraTriggerTransitionSystem::Run(EcsSystems& systems) {
    // Fires at most once in the life of the system; the flag is set even when the tag is empty.
    if (std::exchange(_fired, true) || _cameraTag == DataTag()) {
        return;
    }
    if (_transitionIn) {
        CameraTransitionInEvent{_cameraTag}.Push(systems.Shared<SharedData>());
    } else {
        CameraTransitionOutEvent{_cameraTag}.Push(systems.Shared<SharedData>());
    }
}

// Finds only cameras already registered by CameraManagerSystem::Init, so it has to come after it.
// A CameraTransitionInEvent with their tag switches them on again.
void CameraCleanupSystem::Init(EcsSystems&) {
    for (const Entity entity : World().Filter<VirtualCameraComponent>()) {
        World().Get<VirtualCameraComponent>(entity).VirtualCamera->Object().SetActive(false);
    }
}

void CameraSetValuesFromPlayerSystem::Run(EcsSystems&) {
    if (const Entity player = World().Filter<Player, Character, CameraTargetComponent>().First(); player != NoEntity) {
        // FollowTarget sees this value in the same frame only if this system runs before
        // CameraManagerSystem.
        World().Get<CameraTargetComponent>(player).Grounded = World().Get<Character>(player).IsGrounded;
    }
}

} // namespace kestrel::run
