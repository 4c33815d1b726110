#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Studio.h"

namespace kestrel::ui {

/// A board shown on a menu screen, in a studio of its own far below the world, drawn into a texture that
/// `PreviewBoardImage` shows. A sideways drag spins it; left at rest off its rest pose, it turns back by itself.
/// While it stands, drawing follows `OverrideRenderPipelineAsset`; `Teardown` restores the pipeline before it.
class BoardPreviewStage final : public Component {
public:
    Ref<RawImage> PreviewBoardImage;
    float DecelerationRate = 0.015f;
    float VelocityToAngleScale = 0.1f;
    float TimeBeforeResetRotation = 1.5f; ///< Seconds at rest before the board turns back.
    float TimeToResetRotation = 0.6f;     ///< Seconds that the turn back takes; more than 0.
    bool CanRotateWhenDragging = true;
    bool ShouldResetRotation = true;
    Vec3 Target{0, 0.2f, 0};
    float Distance = 3.2f;
    float Pitch = 24;
    float FieldOfView = 30;
    Vec3 RestAngles{0, 90, -12}; ///< How the board lies on the pedestal.
    Vec3 LightAngles{50, -30, 0};
    std::shared_ptr<engine::RenderPipeline> OverrideRenderPipelineAsset; ///< None keeps the level's own.
    KESTREL_FIELDS(PreviewBoardImage, DecelerationRate, VelocityToAngleScale, TimeBeforeResetRotation,
                   TimeToResetRotation, CanRotateWhenDragging, ShouldResetRotation, Target, Distance, Pitch,
                   FieldOfView, RestAngles, LightAngles, OverrideRenderPipelineAsset)

    /// Builds the studio, shows it in the image and switches to the stage's pipeline.
    void Init();
    /// Shows a copy of `boardTemplate` in place of the board before, at rest.
    void DisplayBoardTemplate(const Ref<SceneObject>& boardTemplate);
    void ApplyHorizontalVelocity(float changeInVelocity);
    /// Takes down the studio and the board, and ends the stage's pipeline override.
    void Teardown();

    /// Null while no board is shown.
    [[nodiscard]] Ref<engine::Animator> BoardAnimator() const { return _boardAnimator; }
    [[nodiscard]] Ref<SceneObject> Board() const { return _board; }
    [[nodiscard]] Ref<SceneObject> Pedestal() const { return _pedestal; }
    [[nodiscard]] float Velocity() const { return _velocity; }
    [[nodiscard]] bool IsTurningBack() const { return _resetRotation; }
    void Check() const override;

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override { Teardown(); }

private:
    void TurnBack(float delta);

    Ref<Studio> _studio;
    Ref<SceneObject> _pedestal;
    Ref<SceneObject> _board;
    Ref<engine::Animator> _boardAnimator;
    float _velocity = 0;
    float _currentTimeToReset = 0;
    bool _canInteract = false;
    bool _resetRotation = false;
    float _turnedFor = 0; ///< Seconds since the turn back started.
    Quat _startRotation;
    bool _overriding = false; ///< A stage that never stood leaves the pipeline to whoever set it.
};

} // namespace kestrel::ui
