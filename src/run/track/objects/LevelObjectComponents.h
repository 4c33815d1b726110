#pragma once

#include "engine/ecs/Entity.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/DataTag.h"

namespace kestrel::engine {
class Animation;
class Animator;
} // namespace kestrel::engine

// What level data put on entities for the rider's steps and the level-object systems.
namespace kestrel::run {

enum class Axis { X, Y, Z };
BOOST_DESCRIBE_ENUM(Axis, X, Y, Z)

/// Moves with the rider's progress, not with time, and stands where it was authored just as the rider gets there.
struct Mover {
    run::Axis Axis = Axis::Z;
    float Speed = 0; ///< Metres for each metre that the rider runs.
    int Id = 0;
    float InitialWorldPositionZ = 0;
    Vec3 InitialLocalPosition;
    Ref<SceneObject> Root;
};

/// Makes its calls once, when the rider comes within a distance that grows with speed.
struct RelativePositionActionSpeedBasedComponent {
    float MinSpeedRelativePosition = 0;
    float MaxSpeedRelativePosition = 0;
    WiredCalls OnPositionReached;
    float PositionXDeltaMax = 0;
    bool DontDeleteAfterInvoking = false;
    Ref<SceneObject> Transform;
    KESTREL_FIELDS(MinSpeedRelativePosition, MaxSpeedRelativePosition, OnPositionReached, PositionXDeltaMax,
                   DontDeleteAfterInvoking)
};

/// Enables its entity when the rider comes within a distance that grows with speed.
struct RelativePositionEnablerComponent {
    float MinSpeedRelativePosition = 0;
    float MaxSpeedRelativePosition = 0;
    Ref<SceneObject> Transform;
    KESTREL_FIELDS(MinSpeedRelativePosition, MaxSpeedRelativePosition)
};

/// A request, on a trigger, to switch the groups with this tag.
struct ToggleTag {
    DataTag Tag;
};

struct ToggleGroup {
    DataTag Tag;
    bool Activate = false;
    Ref<engine::SceneObject> SceneObject;
};

struct AnimationToggleGroup {
    DataTag Tag;
    std::vector<Ref<Animation>> Animations;
};

struct AnimatedComponent {
    Ref<engine::Animator> Animator;
};

/// The trigger that an AnimatedTriggerOnceComponent without a hash stands for.
struct AnimatedDefaultTriggerComponent {
    int Hash = 0;
};

struct BounceBubbleComponent {
    float BounceHeight = 0;
    int BonusScore = 0;
    Vec3 WorldPosition;
};

/// The trigger in which a dive bounces off a tarp.
struct TarpBounceComponent {};
/// The trigger in which footsteps shake a tarp.
struct TarpInteractionComponent {};

struct TrialCrew {
    Ref<SceneObject> Crew;
    Ref<SceneObject> CrewCloseUpCamera;
};

struct TrialEndComponent {};

/// The object whose level data despawn when a collider below it is cleared away.
class DespawnRoot final : public Component {
public:
    bool UseParentRoot = true; ///< Defers to a DespawnRoot on the direct parent.
    KESTREL_FIELDS(UseParentRoot)
};

/// On a collider that is cleared away only when it was the one hit.
class DespawnOnHitOnly final : public Component {};

/// In the rider's model: lets its footsteps shake the tarp that it runs on.
class BouncyTarpAnimationEventListener final : public Component {
public:
    PackedEntityWithWorld Entity; ///< The player.

    void BouncyFootstep();
    KESTREL_METHODS(&BouncyTarpAnimationEventListener::BouncyFootstep)
};

} // namespace kestrel::run
