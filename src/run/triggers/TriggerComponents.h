#pragma once

#include "run/flow/ConvertToEntity.h"
#include "run/flow/RunEvents.h"

/// Level objects that notice the rider. Such an object has one trigger collider with a `TriggerEntity` beside it, and
/// a `TriggerEntityComponentProvider` that links the two to the object's entity.
namespace kestrel::run {

/// Sits on the object of a trigger collider and names the entity that it reports to.
class TriggerEntity final : public Component {
public:
    KESTREL_FIELDS(RemoveOnExit)

    PackedEntity Entity;
    bool RemoveOnExit = false; ///< Whether leaving the trigger takes `TriggeredComponent` off again.
};

struct TriggerEntityComponent {
    Ref<run::TriggerEntity> TriggerEntity;
    KESTREL_FIELDS(TriggerEntity)
    KESTREL_OPTIONAL(TriggerEntity)
};

/// Without a "TriggerEntity" it takes the first one on or below its object.
class TriggerEntityComponentProvider final : public MonoProvider<TriggerEntityComponent> {
public:
    void Convert(Entity entity, EcsWorld& world) override;
    void OnFieldsRead() override;
    void Check() const override;
};

/// The object reacts to its trigger.
struct TriggerComponent {
    Ref<SceneObject> PickupObject;
    KESTREL_FIELDS(PickupObject)
};

/// The rider has entered the object's trigger.
struct TriggeredComponent {};
struct EnabledComponent {};
/// The entity is deleted once it has been triggered.
struct DestroyTriggerComponent {};
/// A dive onto the object enables it.
struct StompableComponent {};

/// Once triggered, sets the run's count of stomps.
struct StompedComponent {
    int StompedTimes = 0;
    KESTREL_FIELDS(StompedTimes)
};

/// Asks the animator of a level object to fire a trigger once; without a hash, its default trigger.
struct AnimatedTriggerOnceComponent {
    int Hash = 0;
};

/// Switches rewinding on or off.
struct RewindMechanicsComponent {
    bool Add = false;
    KESTREL_FIELDS(Add)
};

struct CheckpointComponent {
    Ref<SceneObject> Transform; ///< Where a rewind ends.
    KESTREL_FIELDS(Transform)
};

/// While enabled, throws the rider once along an arc that ends `Distance` beyond `Z`.
struct FixedJumpElementComponent {
    float Distance = 0;
    float Height = 0;
    bool IsHalfArc = false; ///< Gravity takes over at the apex.
    float RollBlockTime = 0;
    float Z = 0;
    Ref<SceneObject> Source;
    KESTREL_FIELDS(Distance, Height, IsHalfArc, RollBlockTime, Z, Source)
    KESTREL_OPTIONAL(Source)
};

/// Takes its whole value from a provider above it, if there is one, and `Z` from where it stands.
class FixedJumpElementComponentProvider final : public MonoProvider<FixedJumpElementComponent> {
public:
    void Convert(Entity entity, EcsWorld& world) override;
};

struct TriggerComponentProvider final : MonoProvider<TriggerComponent> {};
struct EnabledComponentProvider final : MonoProvider<EnabledComponent> {};
struct DestroyTriggerComponentProvider final : MonoProvider<DestroyTriggerComponent> {};
struct StompableComponentProvider final : MonoProvider<StompableComponent> {};
struct StompedComponentProvider final : MonoProvider<StompedComponent> {};
struct RewindMechanicsComponentProvider final : MonoProvider<RewindMechanicsComponent> {};
struct CheckpointComponentProvider final : MonoProvider<CheckpointComponent> {};
struct TriggerTrialEndComponentProvider final : MonoEventProvider<TrialEndEvent> {};

} // namespace kestrel::run
