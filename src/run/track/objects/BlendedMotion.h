#pragma once

#include "core/scene/MonoProvider.h"
#include "engine/animation/Animation.h"
#include "engine/ecs/Ecs.h"
#include "gamedata/DataTag.h"

/// Objects that move as the rider approaches: the approach scrubs a clip, the clip drives a blend between two offsets,
/// and the blend moves markers.
namespace kestrel::run {

/// Three factors for a clip to animate.
class MovementBlendComponent final : public Component {
public:
    float BlendX = 0;
    float BlendY = 0;
    float BlendZ = 0;
    KESTREL_FIELDS(BlendX, BlendY, BlendZ)
};

/// Its object follows the blend above it along the chosen axes.
class BlendMovementMarker final : public Component {
public:
    KESTREL_FIELDS(_applyToX, _applyToY, _applyToZ)

    /// 1 on each axis that applies, else 0.
    [[nodiscard]] Vec3 Axes() const { return {_applyToX, _applyToY, _applyToZ}; }

private:
    bool _applyToX = false;
    bool _applyToY = false;
    bool _applyToZ = false;
};

/// A clip that reaches its "End" event, or its end, `StopSecondsAhead` before the rider arrives.
struct AnimationBeforeSecondsComponent {
    static constexpr std::string_view EndEvent = "End";

    Ref<Animation> AnimationComponent;
    std::shared_ptr<engine::AnimationClip> AnimationClip; ///< The player's own when null.
    float Speed = 0;
    float StopSecondsAhead = 0;
    float PositionZ = 0;
    float StartSecondsAhead = 0;
    bool DontScaleWithSpeed = false; ///< Always takes the rider to run at the start speed.
    float LastElapsed = -Infinity;
    KESTREL_FIELDS(AnimationComponent, AnimationClip, Speed, StopSecondsAhead, DontScaleWithSpeed)
};

struct BlendComponent {
    Ref<run::MovementBlendComponent> MovementBlendComponent;
    Vec3 StartOffset;
    Vec3 TargetOffset;
    Vec3 CurrentBlend;
    KESTREL_FIELDS(MovementBlendComponent, StartOffset, TargetOffset)
};

struct BlendedMovementComponent {
    std::vector<Ref<BlendMovementMarker>> BlendMarkers;
    std::vector<Vec3> LastAppliedBlend; ///< One for each marker.

    /// Moves the markers back.
    void AutoReset();
};

// A chunk can set the values of a themed object through a provider of the same class above it.

class AnimationBeforeSecondsComponentProvider final : public MonoProvider<AnimationBeforeSecondsComponent> {
public:
    void Convert(Entity entity, EcsWorld& world) override;
};

class BlendComponentProvider final : public MonoProvider<BlendComponent> {
public:
    void Convert(Entity entity, EcsWorld& world) override;
};

class BlendedMovementComponentProvider final : public MonoProvider<BlendedMovementComponent> {
public:
    void Convert(Entity entity, EcsWorld& world) override;
};

class AnimationBeforeSecondsBlendSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class BlendSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// Moves markers by the change of the blend, so that whatever else moves them is kept.
class BlendedMovementSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

} // namespace kestrel::run
