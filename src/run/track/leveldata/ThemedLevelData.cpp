/*
 * Fetches instances by data tag, places them, spawns the level data they carry and gives them up
 * at despawn. An instance without an entity stays in `_instances` with its ticket; one converted
 * to an entity leaves its ticket with PoolingHelper and is remembered by a packed handle. Pickups
 * add a draw that keeps equal ones apart, and bounce sequences lay bubbles and pickups along
 * successive jumps.
 */
#include "run/track/leveldata/ThemedLevelData.h"

#include "core/logging/Logs.h"
#include "run/audio/AudioComponents.h"
#include "run/flow/ConvertToEntity.h"
#include "run/pickups/PickupConfigs.h"
#include "run/player/JumpUtils.h"
#include "run/player/Lanes.h"
#include "run/player/MovementUtils.h"
#include "run/player/PlayerMovementConfig.h"
#include "run/track/generator/GeneratorDatabase.h"
#include "run/track/generator/GeneratorHelper.h"
#include "run/track/objects/LevelObjectComponents.h"
#include "run/triggers/TriggerComponents.h"

namespace kestrel::run {

namespace {

void SpawnLevelDataOf(const Ref<SceneObject>& instance, const SpawnContext& ctx, SpawnState state) {
    if (const Ref<BaseLevelData> data = instance->GetComponent<BaseLevelData>()) {
        // The instance already stands at the offset, so passing it on would apply it twice.
        data->Spawn(ctx, state.WithOffset({}));
    }
}

void DespawnLevelDataOf(const Ref<SceneObject>& instance, const DespawnContext& ctx) {
    if (const Ref<BaseLevelData> data = instance ? instance->GetComponent<BaseLevelData>() : nullptr) {
        data->Despawn(ctx);
    }
}

void MakeBubble(EcsWorld& world, const GeneratorHelper::PooledEntity& bubble,
                const BounceSequenceLevelData::BounceStep& step, int index) {
    const auto& [entity, instance] = bubble;
    const Ref<TriggerEntity> trigger = instance->GetComponentInChildren<TriggerEntity>();
    // Each bubble instance must have a TriggerEntity, which is linked with the bubble's entity in
    // both directions here.
    trigger->RemoveOnExit = true;
    trigger->Entity = world.Pack(entity);
    world.Replace(entity, TriggerEntityComponent{trigger});
    world.Replace(entity, TriggerComponent{instance});
    world.Replace(entity, DestroyTriggerComponent{});
    world.Replace(entity, BounceBubbleComponent{step.BounceHeight, step.BonusScore, instance->Position()});
    world.Replace(entity, PitchSequence{index});
    world.Replace(entity, GroundedComponent{index == 0});
}

} // namespace

ThemedInstance ThemedLevelData::Place(DataTag tag, std::string_view kind, const SpawnContext& ctx,
                                      SpawnState state) const {
    ThemedInstance instance = ctx.Spawner.Get(tag, Object(), _preserveTemplateScale);
    // Callers must test the object, since a failed lookup is logged and returned as an empty
    // instance.
    if (instance.Object) {
        instance.Object->SetLocalPosition(state.Offset);
    } else {
        Logs::LevelGeneration().WarningFormat("[{0}] could not get instance of data tag {1}", kind, _dataTag);
    }
    return instance;
}

void ThemedLevelData::Despawn(const DespawnContext& ctx) {
    BaseLevelData::Despawn(ctx);
    // The list is emptied before the loop, so a second despawn finds nothing to dispose of again.
    // Level data despawn before the ticket is disposed, while the object is still held.
    for (ThemedInstance& instance : std::exchange(_instances, {})) {
        DespawnLevelDataOf(instance.Object, ctx);
        instance.Ticket.Dispose();
    }
}

void ThemedSpawn::SpawnDeferred(const SpawnContext& ctx, SpawnState state) {
    ThemedInstance instance = Place(Tag(), "ThemedSpawn", ctx, state);
    // Copied because `instance` is moved into the list below, before the object's last use.
    const Ref<SceneObject> object = instance.Object;
    if (!object) {
        return;
    }
    if (_preserveSpawnerRotation) {
        object->SetLocalRotation({});
    }
    _instances.push_back(std::move(instance));
    SpawnLevelDataOf(object, ctx, state);
    if (!_spawnedName.empty()) {
        object->SetName(_spawnedName);
    }
    BaseLevelData::Spawn(ctx, state);
}

void EntityThemedSpawnData::SpawnFromDataTag(DataTag tag, const SpawnContext& ctx, SpawnState state) {
    ThemedInstance instance = Place(tag, "EntityThemedSpawnData", ctx, state);
    if (!instance.Object) {
        return;
    }
    SpawnLevelDataOf(instance.Object, ctx, state);
    BaseLevelData::Spawn(ctx, state);
    // The ticket has one owner: PoolingHelper, along with the entity, or `_instances` if there is
    // no converter.
    if (const Ref<ConvertToEntity> converter = instance.Object->GetComponent<ConvertToEntity>()) {
        const Entity entity = converter->Convert(ctx.World);
        _instancesEntities.emplace_back(ctx.World.Pack(entity), instance.Object);
        PoolingHelper(ctx.World).Track(entity, std::move(instance.Ticket));
    } else {
        _instances.push_back(std::move(instance));
    }
}

void EntityThemedSpawnData::Despawn(const DespawnContext& ctx) {
    ThemedLevelData::Despawn(ctx);
    for (const auto& [packed, instance] : std::exchange(_instancesEntities, {})) {
        // The object of an entity that is gone may be serving elsewhere by now.
        if (const auto entity = packed.Unpack(ctx.World)) {
            DespawnLevelDataOf(instance, ctx);
            ctx.World.DelEntity(*entity);
        }
    }
}

void PickupSpawnData::Spawn(const SpawnContext& ctx, SpawnState state) {
    // A fixed tag skips the draw and leaves the recorded distances alone.
    if (Tag() != DataTag::None) {
        SpawnFromDataTag(Tag(), ctx, state);
        return;
    }
    GeneratorDatabase& db = *ctx.Databases;
    if (!db.Pickups) {
        db.Pickups.emplace(ctx.Randomizer.Get(), static_cast<int>(ctx.Spawns->PickupSpawns.size()));
    }
    // The set is kept between spawns, but refilled each time with the pickups whose distance
    // allows them.
    db.Pickups->Clear();
    const float z = TrackZ(state);
    for (const PickupSpawn& pickup : ctx.Spawns->PickupSpawns) {
        const float last = db.PickupSpawnedDistanceDB[pickup.Data];
        // Zero or less counts as not spawned yet. With a last spawn at 400 and a minimum of 300,
        // the pickup is out at 650 and back in at 700.
        if (last <= 0 || z - last >= static_cast<float>(pickup.MinDistanceBetween)) {
            db.Pickups->Add(pickup);
        }
    }
    const DataTag tag = db.Pickups->Count() == 0 ? PickupSpawnConfig::FallbackPickupTag : db.Pickups->Next();
    SpawnFromDataTag(tag, ctx, state);
    // The fallback is recorded too. The databases come from the context, so spawners given the
    // same ones keep their distance from each other's pickups.
    db.PickupSpawnedDistanceDB[tag] = z;
}

void BounceSequenceLevelData::SpawnDeferred(const SpawnContext& ctx, SpawnState state) {
    const auto spawner = GeneratorHelper(ctx.World).TryGetSpawnerForContext(ctx);
    if (!spawner) {
        Logs::Game().ErrorFormat("{0} failed to find a spawner for the {1}", "BounceSequenceLevelData", ctx.Node.Id);
        return;
    }
    const float speed = MovementUtils::GetVelocityAt(TrackZ(state), *ctx.Movement);
    const float gravity = ctx.Movement->Gravity;
    // The offset reached `seconds` into a jump of height `apex`; x stays 0, as the lane is set
    // separately.
    const auto flight = [&](float apex, float seconds) {
        return Vec3(0, JumpUtils::EvaluateJump(gravity, JumpUtils::JumpTime(apex, gravity), seconds), speed * seconds);
    };
    // The first bubble hangs on the rider's own jump, `_initPlayerJumpT` seconds after it starts
    // at this object.
    Vec3 point = flight(_playerJumpHeight, _initPlayerJumpT);
    for (int index = 0; const BounceStep& step : _bounceSteps) {
        point.x = Lanes::Center(step.Lane);
        const auto bubble = spawner->TryGetPooledEntity(step.BounceObjectTag, Object().TransformPoint(point));
        if (!bubble) {
            // Later steps build on the bounce from this bubble, so the sequence ends without it.
            return;
        }
        MakeBubble(ctx.World, *bubble, step, index++);
        // With CurveT 1.2, a start of 0.2 and 5 repeats the interval is 0.2: pickups at 0.2 to
        // 1.0, the last one interval before the next bubble. A negative start does not stretch the
        // span beyond CurveT, and 0 repeats do not divide by zero.
        const float interval = std::min(step.CurveT - step.PickupCurveTStart, step.CurveT) /
                               static_cast<float>(std::max(step.PickupRepeats, 1));
        for (int repeat = 0; repeat < step.PickupRepeats; ++repeat) {
            const Vec3 place =
                point + flight(step.BounceHeight, step.PickupCurveTStart + interval * static_cast<float>(repeat));
            if (const auto pickup = spawner->TryGetPooledEntity(step.PickupTag, Object().TransformPoint(place))) {
                SpawnLevelDataOf(pickup->Instance, ctx, {});
            }
        }
        // Height and distance add up from bubble to bubble, while x is replaced at the top of the
        // loop.
        point += flight(step.BounceHeight, step.CurveT);
    }
}

} // namespace kestrel::run
