#pragma once

#include "core/audio/AudioDataAsset.h"
#include "core/scene/MonoProvider.h"
#include "run/track/leveldata/BaseLevelData.h"
#include "run/track/objects/LevelObjectComponents.h"
#include "run/triggers/TriggerComponents.h"

// Level data that make entities, which they delete again when they despawn.
namespace kestrel::run {

class EntityOwningLevelData : public BaseLevelData {
public:
    void Despawn(const DespawnContext& ctx) override;

protected:
    /// A new entity that `trigger` reports to.
    Entity NewTriggered(EcsWorld& world, const Ref<TriggerEntity>& trigger);

    SpawnedEntities _entities;
};

/// Converts its own object.
class EntityLevelData final : public EntityOwningLevelData {
public:
    void Spawn(const SpawnContext& ctx, SpawnState state) override;
};

class LevelAudioEmitter final : public EntityOwningLevelData {
public:
    struct EmitterAudioData {
        std::shared_ptr<core::AudioDataAsset> AudioDataAsset;
        bool PlayOnEnable = false;
        KESTREL_FIELDS(AudioDataAsset, PlayOnEnable)
    };
    KESTREL_FIELDS_AFTER(BaseLevelData, _audioData, _convertToEntityComps)

    void Spawn(const SpawnContext& ctx, SpawnState state) override;

private:
    EmitterAudioData _audioData;
    std::vector<Ref<IConvertToEntity>> _convertToEntityComps;
};

struct ToggleTagCondition {
    DataTag Tag;
    bool Activate = false;
    KESTREL_FIELDS(Tag, Activate)
};

/// Plays its animations, and its sound, when one of its tags is toggled.
class AnimationToggleData final : public EntityOwningLevelData {
public:
    std::vector<Ref<Animation>> Animations;
    std::shared_ptr<AudioDataAsset> AudioAsset;
    DataTag CameraShakeTag;
    std::vector<ToggleTagCondition> ToggleConditions;
    KESTREL_FIELDS_AFTER(BaseLevelData, Animations, AudioAsset, CameraShakeTag, ToggleConditions)

    void Spawn(const SpawnContext& ctx, SpawnState state) override;
    /// For a clip's event. The cameras shake in the next frame.
    void PlayCameraShake();
    KESTREL_METHODS(&AnimationToggleData::PlayCameraShake)

private:
    SharedData* _shared = nullptr;
    Subscription _pendingShake;
};

/// Its object is switched on or off when one of its tags is toggled.
class ToggleData final : public EntityOwningLevelData {
public:
    bool DefaultActiveState = true;
    std::vector<ToggleTagCondition> ToggleConditions;
    KESTREL_FIELDS_AFTER(BaseLevelData, DefaultActiveState, ToggleConditions)

    void Spawn(const SpawnContext& ctx, SpawnState state) override;
};

/// Toggles its tag when the rider enters, or stomps in, its trigger.
class ToggleTagData final : public EntityOwningLevelData {
public:
    DataTag Tag;
    bool RequireStomp = false;
    Ref<run::TriggerEntity> TriggerEntity;
    KESTREL_FIELDS_AFTER(BaseLevelData, Tag, RequireStomp, TriggerEntity)

    void Spawn(const SpawnContext& ctx, SpawnState state) override;
};

/// Makes its object a Mover and does nothing else: another level data, listed before it, spawns what it carries.
class MoverGroupData final : public BaseLevelData {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _axis, _speed)

    void Spawn(const SpawnContext& ctx, SpawnState state) override;
    void Despawn(const DespawnContext& ctx) override;

private:
    Axis _axis = Axis::Z;
    float _speed = 1;
    PackedEntity _packedEntity;
};

/// Makes its calls some seconds before the rider arrives, if the rider is within so many lanes.
class RelativePositionActionSpeedBasedAffector final : public EntityOwningLevelData {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _secondsAheadOfPlayer, _laneDeltaMax, _onPositionReached)

    void Spawn(const SpawnContext& ctx, SpawnState state) override;

private:
    float _secondsAheadOfPlayer = 0;
    float _laneDeltaMax = 3;
    WiredCalls _onPositionReached;
};

/// A tarp, whose animator answers a bounce with "Stomp" and a footstep with "Run".
class BouncyTarpData final : public EntityOwningLevelData, public IDeferredSpawn {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _graphicsRoot, _bounceTrigger, _interactionTrigger)

    void Spawn(const SpawnContext& ctx, SpawnState state) override { Defer(*this, ctx, state); }
    void SpawnDeferred(const SpawnContext& ctx, SpawnState state) override;

private:
    Ref<SceneObject> _graphicsRoot;
    Ref<TriggerEntity> _bounceTrigger;
    Ref<TriggerEntity> _interactionTrigger;
};

/// The crew that waits at the end of a trial.
class TrialCrewComponentData final : public EntityOwningLevelData {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _crew, _crewCloseUpCamera)
    KESTREL_OPTIONAL(_crewCloseUpCamera)

    void Spawn(const SpawnContext& ctx, SpawnState state) override;

private:
    Ref<SceneObject> _crew;
    Ref<SceneObject> _crewCloseUpCamera;
};

/// The finish line of a trial.
class TrialEndComponentData final : public EntityOwningLevelData {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _trigger)

    void Spawn(const SpawnContext& ctx, SpawnState state) override;
    void Despawn(const DespawnContext& ctx) override;

private:
    Ref<TriggerEntity> _trigger;
};

/// Stays switched off, with all below it.
class DistrictConfigChangeTrigger final : public BaseLevelData {
public:
    void Spawn(const SpawnContext&, SpawnState) override { Object().SetActive(false); }
};

/// Leaves its object to an animator: spawning does not touch it.
class AnimatorListenerLevelData final : public BaseLevelData {
public:
    void Spawn(const SpawnContext&, SpawnState) override {}
};

} // namespace kestrel::run
