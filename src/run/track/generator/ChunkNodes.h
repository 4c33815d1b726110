#pragma once

#include "core/logging/Log.h"
#include "core/random/WeightedRandom.h"
#include "run/track/generator/CommandQueue.h"

/// A chunk's template may be a tree of nodes that choose which of its parts are used, and which are mirrored.
/// Walking the tree only queues one instantiation for each chosen part.
namespace kestrel::run {

/// Passed by value, so what a node changes reaches only its children.
struct ChunkInstantiationState {
    Vec3 Offset;                            ///< Where a part goes in the world.
    const SceneObject* Reference = nullptr; ///< The node visited last.
    bool Mirrored = false;
    std::string Path;

    /// Moves the offset by the way from the last node to this one.
    [[nodiscard]] ChunkInstantiationState ChangeReference(const SceneObject& newReference) const;
};

struct ChunkInstantiationContext {
    CommandQueue& Queue;
    PackedEntity Chunk;
    IRandomizer& Randomizer;
    GeneratorDatabase& Database;
    core::Log Log;

    void EnqueueInstantiate(const Ref<BaseLevelData>& element, const ChunkInstantiationState& state) const;
};

class IChunkNode {
public:
    virtual ~IChunkNode() = default;
    virtual void QueueInstantiate(const ChunkInstantiationContext& context, ChunkInstantiationState state) const = 0;
};

struct ChunkNodeHelper {
    /// Walks from the node on the template's root; a template without one is instantiated whole.
    static void QueueInstantiate(const Ref<BaseLevelData>& chunkTemplate, const ChunkInstantiationContext& context,
                                 const ChunkInstantiationState& state);
};

/// Uses all its children.
class ChunkGroupNode : public Component, public IChunkNode {
public:
    KESTREL_FIELDS(_children)

    void QueueInstantiate(const ChunkInstantiationContext& context, ChunkInstantiationState state) const override;

private:
    std::vector<Ref<SceneObject>> _children;
};

/// A group whose parts are mirrored, each where it stands, when the draw is above `_probability`.
class ChunkMirrorNode final : public ChunkGroupNode {
public:
    KESTREL_FIELDS_AFTER(ChunkGroupNode, _probability)

    void QueueInstantiate(const ChunkInstantiationContext& context, ChunkInstantiationState state) const override;

private:
    float _probability = 0.5f;
};

/// Uses one child. With `_noRepeat`, chunks of this template use every child once before any comes again.
class ChunkSelectorNode final : public Component, public IChunkNode {
public:
    struct Child {
        float Weight = 1;
        Ref<SceneObject> Object;
        KESTREL_FIELDS(Weight, Object)
    };
    KESTREL_FIELDS(_noRepeat, _children)

    void QueueInstantiate(const ChunkInstantiationContext& context, ChunkInstantiationState state) const override;

private:
    [[nodiscard]] WeightedCycle<int> MakeIndexCycler() const;

    bool _noRepeat = false;
    std::vector<Child> _children;
};

/// A leaf: the part to instantiate.
class ChunkSpawnNode final : public Component, public IChunkNode {
public:
    KESTREL_FIELDS(_levelData)

    void QueueInstantiate(const ChunkInstantiationContext& context, ChunkInstantiationState state) const override;

private:
    Ref<BaseLevelData> _levelData;
};

} // namespace kestrel::run
