/*
 * Builds the entities behind audio, toggles, triggers, tarps and trials when level data spawn, and
 * takes them away at despawn. Most go into `_entities`, which the shared Despawn clears;
 * NewTriggered links a trigger and its entity both ways. MoverGroupData stands apart: it holds a
 * single packed handle and cleans up by itself.
 */
#include "run/track/leveldata/EntityLevelData.h"

#include "core/logging/Logs.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/base/FrameLoop.h"
#include "run/audio/AudioComponents.h"
#include "run/camera/CameraComponents.h"
#include "run/flow/ConvertToEntity.h"
#include "run/flow/SharedData.h"
#include "run/player/Lanes.h"

namespace kestrel::run {

void EntityOwningLevelData::Despawn(const DespawnContext& ctx) {
    // The base despawns first, while the entities still exist.
    BaseLevelData::Despawn(ctx);
    _entities.DeleteAll(ctx.World);
}

Entity EntityOwningLevelData::NewTriggered(EcsWorld& world, const Ref<TriggerEntity>& trigger) {
    const Entity entity = _entities.New(world);
    world.Add(entity, TriggerEntityComponent{trigger});
    // Packed, so that a holder can find out that the entity is gone instead of reaching for a
    // deleted one.
    trigger->Entity = world.Pack(entity);
    return entity;
}

void EntityLevelData::Spawn(const SpawnContext& ctx, SpawnState state) {
    // Events are configured before the base spawn and the conversion, so both find them ready.
    if (const Ref<PushEvent> events = Object().GetComponent<PushEvent>()) {
        events->Configure();
    }
    BaseLevelData::Spawn(ctx, state);
    if (const Ref<ConvertToEntity> converter = Object().GetComponent<ConvertToEntity>()) {
        _entities.Keep(ctx.World, converter->Convert(ctx.World));
    }
}

void LevelAudioEmitter::Spawn(const SpawnContext& ctx, SpawnState state) {
    const Entity entity = _entities.New(ctx.World);
    ctx.World.Add(entity, AudioComponent{_audioData.AudioDataAsset, Object()});
    if (_audioData.PlayOnEnable) {
        ctx.World.Add<EnabledComponent>(entity);
    }
    // Each converter is handed the entity made above, so what it adds to that entity goes when the
    // emitter despawns.
    for (const Ref<IConvertToEntity>& converter : _convertToEntityComps) {
        converter->Convert(entity, ctx.World);
    }
    BaseLevelData::Spawn(ctx, state);
}

void AnimationToggleData::Spawn(const SpawnContext& ctx, SpawnState state) {
    BaseLevelData::Spawn(ctx, state);
    // Kept for PlayCameraShake, which a clip's event calls without a context.
    _shared = ctx.Shared.Get();
    for (const ToggleTagCondition& condition : ToggleConditions) {
        const Entity entity = _entities.New(ctx.World);
        ctx.World.Add(entity, AnimationToggleGroup{condition.Tag, Animations});
        if (AudioAsset) {
            ctx.World.Add(entity,
                          AudioComponent{.AudioAsset = AudioAsset, .Emitter = Object(), .DeleteAfterUse = true});
        }
    }
}

void AnimationToggleData::PlayCameraShake() {
    // Before the first spawn there is nowhere to push the event, and without a tag there is no
    // shake.
    if (!_shared || CameraShakeTag == DataTag::None) {
        return;
    }
    // Clips run after the cameras have read this frame's events, so the shake waits until those have been cleared.
    _pendingShake = PerGame<FrameLoop>().On(FramePhase::Destroy, [this] {
        // The reset makes this a single shot; it comes last, as it ends the subscription that this
        // call belongs to.
        _shared->Events.Push(CameraShakeEvent{CameraShakeTag});
        _pendingShake.Reset();
    });
}

void ToggleData::Spawn(const SpawnContext& ctx, SpawnState state) {
    BaseLevelData::Spawn(ctx, state);
    for (const ToggleTagCondition& condition : ToggleConditions) {
        ctx.World.Add(_entities.New(ctx.World), ToggleGroup{condition.Tag, condition.Activate, Object()});
        // Set after the base spawn, so that this state is the one that stays.
        Object().SetActive(DefaultActiveState);
    }
}

void ToggleTagData::Spawn(const SpawnContext& ctx, SpawnState state) {
    BaseLevelData::Spawn(ctx, state);
    const Entity entity = NewTriggered(ctx.World, TriggerEntity);
    ctx.World.Add(entity, TriggerComponent{TriggerEntity->Object()});
    ctx.World.Add(entity, ToggleTag{Tag});
    // One marker or the other, never both: a trigger that requires a stomp is not marked enabled
    // here.
    if (RequireStomp) {
        ctx.World.Add<StompableComponent>(entity);
    } else {
        ctx.World.Add<EnabledComponent>(entity);
    }
}

void MoverGroupData::Spawn(const SpawnContext& ctx, SpawnState) {
    SceneObject& root = Object();
    // The base spawn is not called. The start position is stored in the Mover, for Despawn to put
    // back.
    const Entity entity = ctx.World.NewEntity();
    ctx.World.Add(entity, Mover{_axis, _speed, root.InstanceId(), root.Position().z, root.LocalPosition(), root});
    _packedEntity = ctx.World.Pack(entity);
}

void MoverGroupData::Despawn(const DespawnContext& ctx) {
    // The start position lives in the entity, so it is read back before the deletion. If the
    // entity is already gone, the object stays where it is.
    if (const auto entity = _packedEntity.Unpack(ctx.World)) {
        if (const Mover& mover = ctx.World.Get<Mover>(*entity); mover.Root) {
            mover.Root->SetLocalPosition(mover.InitialLocalPosition);
        }
        ctx.World.DelEntity(*entity);
    }
}

void RelativePositionActionSpeedBasedAffector::Spawn(const SpawnContext& ctx, SpawnState) {
    constexpr float SlowestSpeed = 18;
    constexpr float FastestSpeed = 37;
    Object().SetActive(true);
    // The distance covered in the given seconds at either end of the speed range: 2 seconds give
    // 36 at speed 18, and 36 * 37 / 18 = 74 at speed 37.
    const float nearest = _secondsAheadOfPlayer * SlowestSpeed;
    ctx.World.Add<RelativePositionActionSpeedBasedComponent>(_entities.New(ctx.World)) = {
        .MinSpeedRelativePosition = nearest,
        .MaxSpeedRelativePosition = nearest * (FastestSpeed / SlowestSpeed),
        .OnPositionReached = _onPositionReached,
        .PositionXDeltaMax = _laneDeltaMax * Lanes::Width,
        .Transform = Object(),
    };
}

void BouncyTarpData::SpawnDeferred(const SpawnContext& ctx, SpawnState state) {
    BaseLevelData::Spawn(ctx, state);
    const Ref<Animator> animator = _graphicsRoot->GetComponentInChildren<Animator>();
    if (!animator) {
        Logs::LevelGeneration().Warning("No animator found for bouncy tarp under: " + _graphicsRoot->Name());
    }
    // Shared by both triggers; `marker` is generic because each trigger's entity gets a component
    // of another type.
    const auto bind = [&](const Ref<TriggerEntity>& trigger, auto marker, AnimatorId reaction) {
        trigger->RemoveOnExit = true;
        const Entity entity = NewTriggered(ctx.World, trigger);
        ctx.World.Add(entity, marker);
        ctx.World.Add(entity, AnimatedComponent{animator});
        ctx.World.Add(entity, AnimatedDefaultTriggerComponent{reaction.Hash()});
    };
    bind(_bounceTrigger, TarpBounceComponent{}, "Stomp");
    bind(_interactionTrigger, TarpInteractionComponent{}, "Run");
}

void TrialCrewComponentData::Spawn(const SpawnContext& ctx, SpawnState state) {
    ctx.World.Add(_entities.New(ctx.World), TrialCrew{_crew, _crewCloseUpCamera});
    BaseLevelData::Spawn(ctx, state);
}

void TrialEndComponentData::Spawn(const SpawnContext& ctx, SpawnState state) {
    _trigger->RemoveOnExit = true;
    const Entity entity = NewTriggered(ctx.World, _trigger);
    ctx.World.Add<TrialEndComponent>(entity);
    ctx.World.Add<TriggerComponent>(entity);
    BaseLevelData::Spawn(ctx, state);
}

void TrialEndComponentData::Despawn(const DespawnContext& ctx) {
    // Unlinks the trigger before its entity is deleted, so it keeps no handle to an entity that is
    // gone.
    _trigger->Entity = {};
    EntityOwningLevelData::Despawn(ctx);
}

} // namespace kestrel::run
