/*
 * Builds a small studio with a camera and a light when the panel is enabled, puts a copy of the
 * model in it and takes both down when the panel is disabled or destroyed. In between, LateUpdate
 * hands the studio's texture to the panel's image, and drags change Yaw, which Turn applies to the
 * copy. The free functions serve other callers that need a studio without this component.
 */
#include "ui/widgets/previews/ModelPreview.h"

#include "engine/base/Runtime.h"
#include "engine/canvas/layout/UIRect.h"

namespace kestrel::ui {
namespace {

/// Studios stand in a row this far below the world, and this far apart, so that no camera sees another's model.
constexpr float Depth = -5000;
constexpr float Apart = 100;

/// Hands out a place to each studio of the game.
struct StudioPlaces {
    // Only counts up, so a place is not used again after its studio is gone: the third studio
    // stands at x = 200 even if the first two went.
    int Next = 0;
};

} // namespace

void ModelPreview::OnEnable() {
    _image = Object().GetOrAddComponent<RawImage>();
    Build();
}

void ModelPreview::OnDisable() {
    Tear();
}

// After OnDisable this finds no studio and merely clears the image again.
void ModelPreview::OnDestroy() {
    Tear();
}

Ref<Studio> MakeStudio(const StudioFraming& framing) {
    const int place = PerGame<StudioPlaces>().Next++;
    const Ref<SceneObject> root = SceneObject::Create("ModelPreviewStudio");
    root->SetPosition({static_cast<float>(place) * Apart, Depth, 0});

    const Ref<SceneObject> eye = SceneObject::Create("Camera", root);
    const Quat look = glm::angleAxis(glm::radians(framing.Pitch), axis::Right);
    eye->SetLocalRotation(look);
    // The eye backs away from the target along its own line of sight, so the target stays in the
    // middle of the picture at any pitch.
    eye->SetLocalPosition(framing.Target - look * axis::Forward * framing.Distance);
    const Ref<Camera> camera = eye->AddComponent<Camera>([&](Camera& camera) {
        camera.FieldOfView = framing.FieldOfView;
        // A distance of 4.5 gives clip planes at 0.225 and 18; below a distance of 1 the near
        // plane stays at 0.05.
        camera.NearClip = std::max(framing.Distance / 20, 0.05f);
        camera.FarClip = framing.Distance * 4;
        camera.CullingMask = LayerMask::Of(Layers::Preview);
        camera.Clear = CameraClear::Color;
        camera.Background = framing.Background;
        camera.Floor = Depth;
        camera.SetEnabled(false);
    });

    const Ref<SceneObject> light = SceneObject::Create("Light", root);
    light->SetLocalRotation(Quat(glm::radians(framing.LightAngles)));
    light->AddComponent<DirectionalLight>(
        [](DirectionalLight& light) { light.CullingMask = LayerMask::Of(Layers::Preview); });
    return root->AddComponent<Studio>([&](Studio& studio) { studio.Cameras = {camera}; });
}

glm::ivec2 PixelsCovered(SceneObject& object) {
    const Vec2 pixels = ToScreenOf(object).BoundsOf(LocalRectOf(object)).Size();
    return {RoundToInt(pixels.x), RoundToInt(pixels.y)};
}

// The framing fields are read here alone, so a change to them shows at the next enabling.
void ModelPreview::Build() {
    _studio = MakeStudio({.Target = Target,
                          .Distance = Distance,
                          .Pitch = Pitch,
                          .FieldOfView = FieldOfView,
                          .LightAngles = LightAngles,
                          .Background = Background});
    if (Model) {
        _shown = Instantiate(Model, Ref<SceneObject>(&_studio->Object()));
        _shown->SetLocalPosition(Vec3(0));
        // The studio's camera and light see only this layer, so children left on another would be
        // missing from the picture.
        _shown->SetLayerRecursively(Layers::Preview);
        _shown->SetActive(true);
    }
    Turn();
}

void TakeDownStudio(Ref<Studio>& studio, const Ref<RawImage>& image) {
    if (image) {
        // The image lets go of the texture before the studio releases it.
        image->Texture = nullptr;
    }
    if (studio) {
        // Released now, as destruction waits for the end of the frame.
        studio->Release();
        Destroy(&studio->Object());
    }
    studio = {};
}

void ModelPreview::Tear() {
    TakeDownStudio(_studio, _image);
    _shown = {};
}

void ModelPreview::LateUpdate() {
    if (!_studio) {
        return;
    }
    // Asked for every frame, so that the texture follows the panel when its size on the screen
    // changes.
    _image->Texture = _studio->Resize(PixelsCovered(Object()));
}

bool ModelPreview::AcceptsDrag(Vec2 movement) const {
    return std::abs(movement.x) > std::abs(movement.y);
}

void ModelPreview::OnDrag(const PointerEvent& event) {
    // The difference of two converted points is free of the canvas's scale and origin: 100 pixels
    // on a canvas scaled by 2 are 50 units, or 15 degrees at the default rate.
    const float units = UIRect::Of(Object()).ScreenToLocal(event.Position).x -
                        UIRect::Of(Object()).ScreenToLocal(event.Position - event.Delta).x;
    Yaw = std::fmod(Yaw + units * DegreesPerUnit, 360.0f);
    Turn();
}

void ModelPreview::Turn() {
    if (_shown) {
        _shown->SetLocalRotation(glm::angleAxis(glm::radians(Yaw), axis::Up));
    }
}

} // namespace kestrel::ui
