#pragma once

#include "run/track/ChunkEnvironment.h"
#include "run/track/themes/ThemeLayers.h"

/// Level data are the components that act when a chunk is laid out. The generator calls Spawn on the root's; each does
/// its own work (repeating, choosing, placing themed objects, making entities) and passes the call on to its children.
/// Despawn undoes it all, so that a pooled object can be spawned again.
namespace kestrel::core {
class IRandomizer;
}

namespace kestrel::run {

class CommandQueue;
struct PlayerMovementConfig;
struct SharedData;
struct GeneratorDatabase;
struct PickupSpawnConfig;

/// Something that only a generator provides. Using it where it is missing, as in a skyline, is a fault of the content.
template <class Pointer>
class FromGenerator {
public:
    FromGenerator(Pointer pointer = nullptr) : _pointer(std::move(pointer)) {}

    [[nodiscard]] const Pointer& Get() const {
        if (!_pointer) {
            throw ContentException("This level data works only inside a chunk");
        }
        return _pointer;
    }
    auto& operator*() const { return *Get(); }
    auto* operator->() const { return &*Get(); }

private:
    Pointer _pointer;
};

struct SpawnContext {
    EcsWorld& World;
    FromGenerator<SharedData*> Shared;
    FromGenerator<const PlayerMovementConfig*> Movement;
    FromGenerator<const PickupSpawnConfig*> Spawns;
    ThemeLayers::Spawner Spawner;
    FromGenerator<CommandQueue*> Queue;
    FromGenerator<GeneratorDatabase*> Databases;
    FromGenerator<std::shared_ptr<IRandomizer>> Randomizer; ///< The chunk's own.
    ChunkEnvironmentFlags Environment{};
    PackedEntity Node;

    [[nodiscard]] static SpawnContext Basic(EcsWorld& world) { return {.World = world}; }
};

struct DespawnContext {
    EcsWorld& World;
};

struct SpawnState {
    Vec3 Offset; ///< Containers add to it; whatever places an object applies it.
    int RepeaterID = 0;
    int RepeaterIndex = 0;

    [[nodiscard]] SpawnState WithOffset(Vec3 offset) const { return {offset, RepeaterID, RepeaterIndex}; }
};

/// Level data whose work is heavy enough to get a turn of its own in the generator's queue.
class IDeferredSpawn {
public:
    virtual ~IDeferredSpawn() = default;
    virtual void SpawnDeferred(const SpawnContext& ctx, SpawnState state) = 0;
};

/// Activates its object and spawns its children.
class BaseLevelData : public Component {
public:
    /// Unless the template lists them, the children of an object's first level data are the nearest level data below.
    KESTREL_FIELDS(_children)

    virtual void Spawn(const SpawnContext& ctx, SpawnState state);
    virtual void Despawn(const DespawnContext& ctx);

    void OnFieldsRead() override;

protected:
    /// Entries may be empty.
    [[nodiscard]] std::span<const Ref<BaseLevelData>> Children() const;
    void WarnOfMissingChild() const;
    /// Queues `self`'s deferred spawn.
    void Defer(IDeferredSpawn& self, const SpawnContext& ctx, SpawnState state) const;
    /// Where along the track the state places this object.
    [[nodiscard]] float TrackZ(const SpawnState& state) const { return Object().Position().z + state.Offset.z; }

private:
    std::optional<std::vector<Ref<BaseLevelData>>> _children;
};

/// The entities that a level data made, until it despawns.
class SpawnedEntities {
public:
    Entity New(EcsWorld& world) { return Keep(world, world.NewEntity()); }
    Entity Keep(EcsWorld& world, Entity entity);
    /// Those that still live.
    void DeleteAll(EcsWorld& world);

private:
    std::vector<PackedEntity> _entities;
};

} // namespace kestrel::run
