/*
 * Draws a copy of a model into a RawImage through a studio with its own camera and light. Build
 * makes the studio on enabling, Tear removes it on disabling or destruction, and LateUpdate fits
 * the texture to the panel and hands it to the image. A drag changes Yaw, which Turn applies to
 * the copy.
 */
#include "ui/widgets/ModelPreview.h"

#include "engine/base/Runtime.h"
#include "engine/canvas/layout/UIRect.h"

namespace kestrel::ui {
namespace {

/// Studios stand in a row this far below the world, and this far apart, so that no camera sees another's model.
constexpr float Depth = -5000;
constexpr float Apart = 100;

/// Hands out a place to each studio of the game.
struct StudioPlaces {
    // Only counts up, so each rebuild takes a new place: place 3 stands at x = 300, the next at
    // 400.
    int Next = 0;
};

} // namespace

void ModelPreview::SetModel(const Ref<SceneObject>& model) {
    Model = model;
    // Without a studio the model is just stored, and the next Build shows it.
    if (_studio) {
        Tear();
        Build();
    }
}

void ModelPreview::OnEnable() {
    _image = Object().GetOrAddComponent<RawImage>();
    Build();
}

void ModelPreview::OnDisable() {
    Tear();
}

void ModelPreview::OnDestroy() {
    Tear();
}

void ModelPreview::Build() {
    const int place = PerGame<StudioPlaces>().Next++;
    const Ref<SceneObject> root = SceneObject::Create("ModelPreviewStudio");
    root->SetPosition({static_cast<float>(place) * Apart, Depth, 0});

    const Ref<SceneObject> eye = SceneObject::Create("Camera", root);
    const Quat look = glm::angleAxis(glm::radians(Pitch), axis::Right);
    eye->SetLocalRotation(look);
    // Steps back from Target along the line of sight, so Target stays centred at any Pitch.
    eye->SetLocalPosition(Target - look * axis::Forward * Distance);
    const Ref<Camera> camera = eye->AddComponent<Camera>([&](Camera& camera) {
        camera.FieldOfView = FieldOfView;
        // A Distance of 4 gives 0.2; below 1 the plane stays at 0.05.
        camera.NearClip = std::max(Distance / 20, 0.05f);
        camera.FarClip = Distance * 4;
        camera.CullingMask = LayerMask::Of(Layers::Preview);
        camera.Clear = CameraClear::Color;
        camera.Background = Background;
        camera.SetEnabled(false);
    });

    const Ref<SceneObject> light = SceneObject::Create("Light", root);
    light->SetLocalRotation(Quat(glm::radians(LightAngles)));
    light->AddComponent<DirectionalLight>(
        [](DirectionalLight& light) { light.CullingMask = LayerMask::Of(Layers::Preview); });

    if (Model) {
        _shown = Instantiate(Model, root);
        _shown->SetLocalPosition(Vec3(0));
        _shown->SetLayerRecursively(Layers::Preview);
        _shown->SetActive(true);
    }
    _studio = root->AddComponent<Studio>([&](Studio& studio) { studio.Cameras = {camera}; });
    // Yaw outlives the studio, so a new copy takes up the angle of the last drag.
    Turn();
}

void ModelPreview::Tear() {
    if (_image) {
        _image->Texture = nullptr;
    }
    if (_studio) {
        _studio->Release();
        Destroy(&_studio->Object());
    }
    // Emptied so that a second Tear, as from OnDestroy after OnDisable, finds no studio to remove.
    _studio = {};
    _shown = {};
}

void ModelPreview::LateUpdate() {
    if (!_studio) {
        return;
    }
    // As many pixels as the panel covers on the screen, so that the model is as sharp as the rest of the screen.
    const Vec2 pixels = ToScreenOf(Object()).BoundsOf(LocalRectOf(Object())).Size();
    _image->Texture = _studio->Resize({RoundToInt(pixels.x), RoundToInt(pixels.y)});
}

// Sideways movement must win: (5, 3) is accepted, (3, 5) and the tie (4, 4) are not.
bool ModelPreview::AcceptsDrag(Vec2 movement) const {
    return std::abs(movement.x) > std::abs(movement.y);
}

void ModelPreview::OnDrag(const PointerEvent& event) {
    const float units = UIRect::Of(Object()).ScreenToLocal(event.Position).x -
                        UIRect::Of(Object()).ScreenToLocal(event.Position - event.Delta).x;
    // Wraps at a full turn and keeps the sign: 350 + 20 becomes 10, and -350 - 20 becomes -10.
    Yaw = std::fmod(Yaw + units * DegreesPerUnit, 360.0f);
    Turn();
}

void ModelPreview::Turn() {
    if (_shown) {
        _shown->SetLocalRotation(glm::angleAxis(glm::radians(Yaw), axis::Up));
    }
}

} // namespace kestrel::ui
