/*
 * Stands a copy of a board on a pedestal in a preview studio, and spins or turns back the pedestal
 * rather than the board. `DisplayBoardTemplate` builds the studio when needed and resets the
 * motion. From then on `Update` first runs the turn back and then the spin, and `_canInteract`
 * keeps the two from moving the pedestal in the same frame. `LateUpdate` matches the texture to
 * the image, and `Teardown` ends it all, also when the component is disabled.
 */
#include "ui/screens/preview/BoardPreviewStage.h"

#include "engine/base/Exception.h"
#include "run/quality/Quality.h"
#include "run/timeline/TimelineMarkers.h"
#include "ui/screens/preview/CharacterPreviewStage.h"
#include "ui/widgets/previews/ModelPreview.h"

namespace kestrel::ui {

void BoardPreviewStage::Check() const {
    // Written as a negation so that NaN is refused too. `TurnBack` divides by this value.
    if (!(TimeToResetRotation > 0)) {
        throw ContentException("BoardPreviewStage: timeToResetRotation must be more than 0");
    }
}

// Can be called again while the stage stands: `_overriding` lets the pipeline override through
// once, and an existing studio is kept.
void BoardPreviewStage::Init() {
    if (!std::exchange(_overriding, true)) {
        run::Quality::OverrideRenderPipeline(OverrideRenderPipelineAsset);
    }
    if (_studio) {
        return;
    }
    _studio = MakeStudio({.Target = Target,
                          .Distance = Distance,
                          .Pitch = Pitch,
                          .FieldOfView = FieldOfView,
                          .LightAngles = LightAngles});
    _pedestal = SceneObject::Create("Pedestal", Ref<SceneObject>(&_studio->Object()));
}

// A null template empties the pedestal and leaves `Board` and `BoardAnimator` null.
void BoardPreviewStage::DisplayBoardTemplate(const Ref<SceneObject>& boardTemplate) {
    Init();
    for (const Ref<SceneObject>& child : _pedestal->Children() | std::views::reverse) {
        Destroy(child);
    }
    _board = {};
    _boardAnimator = {};
    if (boardTemplate) {
        // The rest angles sit on a node between pedestal and board. The pedestal can then turn
        // about a plain vertical axis, with `Quat()` as its rest pose, while the board keeps its
        // tilt.
        const Ref<SceneObject> lying = SceneObject::Create("Board", _pedestal);
        lying->SetLocalRotation(Quat(glm::radians(RestAngles)));
        _board = Instantiate(boardTemplate, lying);
        _board->SetLocalPosition(Vec3(0));
        _board->SetLocalRotation(Quat());
        _board->SetLocalScale(Vec3(1));
        _board->SetActive(true);
        lying->SetLayerRecursively(Layers::Preview);
        _board->GetOrAddComponent<run::MarkerNotificationReceiver>();
        _boardAnimator = _board->GetComponentInChildren<engine::Animator>();
    }
    _pedestal->SetLocalRotation(Quat());
    _canInteract = true;
    _resetRotation = false;
    _velocity = 0;
    _currentTimeToReset = TimeBeforeResetRotation;
}

void BoardPreviewStage::ApplyHorizontalVelocity(float changeInVelocity) {
    _velocity = CanRotateWhenDragging ? _velocity + changeInVelocity : 0;
}

void BoardPreviewStage::Teardown() {
    TakeDownStudio(_studio, PreviewBoardImage);
    _pedestal = {};
    _board = {};
    _boardAnimator = {};
    _canInteract = false;
    _resetRotation = false;
    // Clears the override just when this stage set it, so a second `Teardown` does not end one
    // that another stage has set since.
    if (std::exchange(_overriding, false)) {
        run::Quality::ClearOverrideRenderPipeline();
    }
}

void BoardPreviewStage::Update() {
    if (!_pedestal) {
        return;
    }
    const float delta = PerGame<FrameTime>().UnscaledDelta;
    // Runs before the spin, so that in the frame where the turn back starts `_canInteract` is
    // already false and no spin is added to it.
    if (ShouldResetRotation) {
        TurnBack(delta);
    }
    if (!_canInteract) {
        return;
    }
    _velocity = DecaySpin(_velocity, DecelerationRate, delta);
    _pedestal->SetLocalRotation(_pedestal->LocalRotation() *
                                glm::angleAxis(glm::radians(_velocity * VelocityToAngleScale), axis::Up));
}

void BoardPreviewStage::TurnBack(float delta) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle, so 0.999999 counts anything within about 0.16
    // degrees as at rest.
    const bool offRest = std::abs(glm::dot(_pedestal->LocalRotation(), Quat())) <= 0.999999f;
    // The wait runs down only at a velocity of exactly 0, which `DecaySpin` reaches by cutting off
    // small values.
    if (_velocity == 0 && offRest && !_resetRotation) {
        _currentTimeToReset -= delta;
    }
    if (_currentTimeToReset <= 0 && !_resetRotation) {
        _resetRotation = true;
        _startRotation = _pedestal->LocalRotation();
        _turnedFor = 0;
        _canInteract = false;
    }
    if (!_resetRotation) {
        return;
    }
    _turnedFor += delta;
    // With the default 0.6 seconds, 0.3 seconds in gives a `t` of 0.5. The clamp stops a long
    // frame from turning past the rest pose.
    const float t = std::clamp(_turnedFor / TimeToResetRotation, 0.0f, 1.0f);
    _pedestal->SetLocalRotation(Lerp(_startRotation, Quat(), t));
    if (t >= 1) {
        _canInteract = true;
        _resetRotation = false;
        _currentTimeToReset = TimeBeforeResetRotation;
    }
}

void BoardPreviewStage::LateUpdate() {
    if (_studio && PreviewBoardImage) {
        PreviewBoardImage->Texture = _studio->Resize(PixelsCovered(PreviewBoardImage->Object()));
    }
}

} // namespace kestrel::ui
