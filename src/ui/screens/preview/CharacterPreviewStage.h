#pragma once

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/ecs/EcsWorld.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Studio.h"
#include "engine/tasks/Task.h"
#include "run/character/CharacterBuilder.h"

namespace kestrel::ui {

/// A rider shown on a menu screen: a pedestal, a camera and a light in a studio of their own far below the world,
/// drawn into a texture that the screen's image shows. A sideways drag gives the model a spin that dies away.
///
/// While it stands, drawing follows `OverrideRenderPipelineAsset`; `Teardown` restores the pipeline before it.
///
/// One model at most is shown. `Unload` (or `Teardown`) also abandons a load under way, whose task then ends
/// cancelled and builds nothing; a second request for the rider that is loading waits for that load.
class CharacterPreviewStage final : public Component {
public:
    float DecelerationRate = 0.015f; ///< What is left of the spin after a second.
    float VelocityToAngleScale = 0.1f;
    Vec3 Target{0, 0.85f, 0}; ///< The point of the model that the camera looks at.
    float Distance = 4.8f;
    float Pitch = 6;
    float FieldOfView = 30;
    float Yaw = 200; ///< The turn at which a model first faces the camera.
    Vec3 LightAngles{40, -30, 0};
    std::shared_ptr<engine::RenderPipeline> OverrideRenderPipelineAsset; ///< None keeps the level's own.
    KESTREL_FIELDS(DecelerationRate, VelocityToAngleScale, Target, Distance, Pitch, FieldOfView, Yaw, LightAngles,
                   OverrideRenderPipelineAsset)

    /// Builds the studio, shows what it sees in `image` and switches to the stage's pipeline; true once it stands.
    bool Init(const Ref<RawImage>& image);
    /// Loads a rider's configuration and shows it in place of the model before. Fails as the load did, and ends
    /// cancelled when the stage was unloaded meanwhile.
    Task<> LoadAndDisplay(AssetRef reference, EcsWorld* ecsWorld, run::CharacterModelBuildData buildData = {});
    /// Waits frame by frame until the model's base layer stands in `state`: false once `timeout` seconds of real time
    /// have gone by, or once `token` is cancelled (ask the token to tell the two apart).
    Task<bool> AwaitModelState(std::string state, float timeout, CancellationToken token);
    /// Runs `withAnimator` on the model's animator when a model is shown.
    void Animate(const std::function<void(Animator&)>& withAnimator) const;
    void ApplyHorizontalVelocity(float changeInVelocity) { _velocity += changeInVelocity; }
    /// Removes the model and its entity, and abandons a load under way.
    void Unload();
    /// Unloads, takes down the studio and ends the stage's pipeline override.
    void Teardown();

    /// Null while no model is shown.
    [[nodiscard]] Ref<engine::Animator> ModelAnimator() const { return _animator; }
    [[nodiscard]] Ref<SceneObject> Preview() const { return _preview; }
    [[nodiscard]] float Velocity() const { return _velocity; }

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override { Teardown(); }

private:
    struct Load {
        std::string Key;
        AssetHandle Handle;
        Task<> Shown;
    };

    Task<> Display(AssetRef reference, EcsWorld* ecsWorld, run::CharacterModelBuildData buildData, int generation,
                   AssetHandle handle);
    void SetupEntity(EcsWorld& world);

    Ref<Studio> _studio;
    Ref<SceneObject> _pedestal;
    Ref<RawImage> _image;
    Ref<SceneObject> _preview;
    Ref<engine::Animator> _animator;
    AssetHandle _operation;
    PackedEntityWithWorld _packedEntity;
    std::optional<Load> _loading;
    int _generation = 0; ///< Moves on at every unload, which leaves older loads behind.
    float _velocity = 0;
    bool _overriding = false; ///< A stage that never stood leaves the pipeline to whoever set it.
};

/// Decays a spin by `rate` per second; below 1 in size it stops.
[[nodiscard]] float DecaySpin(float velocity, float rate, float seconds);

} // namespace kestrel::ui
