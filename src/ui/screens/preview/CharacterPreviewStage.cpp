/*
 * Loads a character by address, builds its model on a pedestal in a preview studio, and spins it
 * by a decaying velocity. `LoadAndDisplay` drops whatever was there and starts `Display`, which
 * waits for the asset and then builds the model and, given a live world, an entity for its
 * effects. `_generation` ties the two together: `Unload` raises it, and a load that wakes to a
 * different number gives up. `Teardown` unloads the model before it takes down the studio. The
 * spin's decay is shared with the board's stage.
 */
#include "ui/screens/preview/CharacterPreviewStage.h"

#include "engine/tasks/TaskState.h"
#include "gamedata/DataTags.h"
#include "run/effects/FxEvent.h"
#include "run/effects/VfxComponent.h"
#include "run/effects/VfxEventListener.h"
#include "run/quality/Quality.h"
#include "run/timeline/TimelineMarkers.h"
#include "ui/widgets/previews/ModelPreview.h"

namespace kestrel::ui {

// Keeps the share `rate` of the velocity per second, whatever the frame length: at 0.015, a
// velocity of 100 is 1.5 after one second. Below 1 it becomes exactly 0, which the decay alone
// would not reach and which the board's turn back waits for.
float DecaySpin(float velocity, float rate, float seconds) {
    const float decayed = velocity * std::pow(rate, seconds);
    return std::abs(decayed) < 1 ? 0 : decayed;
}

bool CharacterPreviewStage::Init(const Ref<RawImage>& image) {
    if (!_studio) {
        _studio = MakeStudio({.Target = Target,
                              .Distance = Distance,
                              .Pitch = Pitch,
                              .FieldOfView = FieldOfView,
                              .LightAngles = LightAngles});
        _pedestal = SceneObject::Create("Pedestal", Ref<SceneObject>(&_studio->Object()));
        _pedestal->SetLocalRotation(glm::angleAxis(glm::radians(Yaw), axis::Up));
        // A model can be displayed before there is a studio; it then moves onto the pedestal here.
        if (_preview) {
            _preview->SetParent(_pedestal, false);
        }
    }
    _image = image;
    run::Quality::OverrideRenderPipeline(OverrideRenderPipelineAsset);
    _overriding = true;
    return true;
}

// Asking again for the address that is still loading returns the same task; the match is on the
// address alone. Once the model is shown `_loading` is empty, so the same address is unloaded and
// loaded anew.
Task<> CharacterPreviewStage::LoadAndDisplay(AssetRef reference, EcsWorld* ecsWorld,
                                             run::CharacterModelBuildData buildData) {
    if (_loading && _loading->Key == reference.Address) {
        return _loading->Shown;
    }
    Unload();
    AssetHandle handle = PerGame<Assets>().LoadAsync<run::CharacterDataConfig>(reference.Address);
    _loading = Load{.Key = reference.Address, .Handle = handle};
    // Taken after `Unload`, which raises the number; taken earlier, it would make this load cancel
    // itself.
    const int generation = _generation;
    Task<> shown = Display(std::move(reference), ecsWorld, std::move(buildData), generation, handle);
    // A load that was finished already has shown its model by now.
    if (_loading && generation == _generation) {
        _loading->Shown = shown;
    }
    return shown;
}

Task<> CharacterPreviewStage::Display(AssetRef reference, EcsWorld* ecsWorld, run::CharacterModelBuildData buildData,
                                      int generation, AssetHandle handle) {
    co_await handle.Done();
    // Another request or an `Unload` may have come during the wait. If this load began at
    // generation 4 and a newer one made it 5, it ends as cancelled here, before the reset of
    // `_loading`, which by then can belong to the newer load.
    if (generation != _generation || IsDestroyed()) {
        handle.Release();
        std::rethrow_exception(MakeCancellationError());
    }
    _loading.reset();
    if (!handle.Succeeded()) {
        const std::exception_ptr error = handle.Error();
        handle.Release();
        std::rethrow_exception(error ? error
                                     : std::make_exception_ptr(Exception("Could not load " + reference.Address)));
    }

    const Ref<SceneObject> preview = SceneObject::Create("Preview", _pedestal);
    const Ref<run::RigComponent> rig = run::CharacterDataConfigExtension::BuildForMenu(
        *handle.Result<run::CharacterDataConfig>(), *preview, buildData);
    preview->SetLocalPosition(Vec3(0));
    preview->SetLocalScale(Vec3(1));
    preview->SetLocalRotation(Quat());
    preview->SetLayerRecursively(Layers::Preview);

    _preview = preview;
    _animator = rig->Animator;
    // Keeps the asset's handle for as long as the model stands; `Unload` releases it.
    _operation = handle;
    _velocity = 0;
    // The world may have ended while the asset loaded. The entity is made after `_preview` is set,
    // because `SetupEntity` looks for the effects listener in it.
    if (ecsWorld && ecsWorld->IsAlive()) {
        SetupEntity(*ecsWorld);
    }
    _animator->Object().GetOrAddComponent<run::MarkerNotificationReceiver>();
}

void CharacterPreviewStage::SetupEntity(EcsWorld& world) {
    const Entity entity = world.NewEntity();
    _packedEntity = world.PackWithWorld(entity);
    world.Add<EventComponent<run::FxEvent>>(entity);
    world.Add(entity, run::VfxComponent{.EventListener = _preview->GetComponentInChildren<run::VfxEventListener>(),
                                        .ThemeConfigTag = DataTags::Vfx::Themes_CharacterDefault});
}

void CharacterPreviewStage::Animate(const std::function<void(engine::Animator&)>& withAnimator) const {
    if (_preview && _animator) {
        withAnimator(*_animator);
    }
}

// Works at any stage of a load, and with nothing loaded, since each part is checked first. The
// model is destroyed before the release of the asset it was built from, and the entity is deleted
// only if its world and the entity itself are still there.
void CharacterPreviewStage::Unload() {
    ++_generation;
    if (_loading) {
        _loading->Handle.Release();
        _loading.reset();
    }
    if (_preview) {
        Destroy(_preview);
    }
    _preview = {};
    _animator = {};
    if (_operation.IsValid()) {
        _operation.Release();
    }
    _operation = {};
    if (EcsWorld* world = _packedEntity.World()) {
        if (const std::optional<Entity> entity = _packedEntity.Unpack()) {
            world->DelEntity(*entity);
        }
    }
    _packedEntity = {};
}

// Checks the animator's layer 0 once a frame, and also waits for a model that is still loading.
// The state is tested before the timeout, so a match gives true even when time has run out. A
// timeout of 0 still waits one frame, since 0 is not more than 0. `state` is taken by value
// because the coroutine outlives the call that starts it.
Task<bool> CharacterPreviewStage::AwaitModelState(std::string state, float timeout, CancellationToken token) {
    float waited = 0;
    while (!_animator || _animator->CurrentState(0).Name != state) {
        if (waited > timeout || token.IsCancellationRequested()) {
            co_return false;
        }
        co_await NextFrame(token).Done();
        waited += PerGame<FrameTime>().UnscaledDelta;
    }
    co_return true;
}

void CharacterPreviewStage::Teardown() {
    Unload();
    TakeDownStudio(_studio, _image);
    _pedestal = {};
    if (std::exchange(_overriding, false)) {
        run::Quality::ClearOverrideRenderPipeline();
    }
}

// Turns the model itself, not the pedestal, which keeps the stage's `Yaw`; a new model thus starts
// from the same angle.
void CharacterPreviewStage::Update() {
    if (!_preview) {
        return;
    }
    _velocity = DecaySpin(_velocity, DecelerationRate, PerGame<FrameTime>().UnscaledDelta);
    // Once a frame, whatever its length: the drag's own pace sets how fast the model turns.
    _preview->SetLocalRotation(_preview->LocalRotation() *
                               glm::angleAxis(glm::radians(_velocity * VelocityToAngleScale), axis::Up));
}

void CharacterPreviewStage::LateUpdate() {
    if (_studio && _image) {
        // An image that is not shown gets no texture, and the camera draws nothing.
        _image->Texture =
            _studio->Resize(_image->Object().ActiveInHierarchy() ? PixelsCovered(_image->Object()) : glm::ivec2(0));
    }
}

} // namespace kestrel::ui
