/*
 * Turns a chunk template into a list of parts to build. The walk starts at the template's root and
 * goes down node by node, handing each child its own copy of the state, which gathers the offset,
 * the mirroring and a name path on the way. Leaves put one command for each part on the
 * generator's queue, and nothing is instantiated here. Random choices draw from the context's
 * randomizer, while selector cycles live in the generator's database and so outlast a single walk.
 */
#include "run/track/generator/ChunkNodes.h"

#include "engine/base/Strings.h"
#include "run/track/generator/GeneratorDatabase.h"

namespace kestrel::run {

namespace {

Ref<IChunkNode> NodeOn(const Ref<SceneObject>& object) {
    return object ? object->GetComponent<IChunkNode>() : nullptr;
}

} // namespace

// The first node has no reference to measure from, so its own position is not counted. With an
// offset of z 100, a root at z 2 leaves it at 100, and a child at z 12 then moves it to 110.
ChunkInstantiationState ChunkInstantiationState::ChangeReference(const SceneObject& newReference) const {
    return {
        .Offset = Reference ? Offset + (newReference.Position() - Reference->Position()) : Offset,
        .Reference = &newReference,
        .Mirrored = Mirrored,
        .Path = Strings::IsBlank(Path) ? newReference.Name() : Path + " / " + newReference.Name(),
    };
}

void ChunkInstantiationContext::EnqueueInstantiate(const Ref<BaseLevelData>& element,
                                                   const ChunkInstantiationState& state) const {
    Queue.Enqueue(InstantiateChunkNodeCommand{Chunk, element, state.Offset, state.Mirrored, state.Path});
}

void ChunkNodeHelper::QueueInstantiate(const Ref<BaseLevelData>& chunkTemplate,
                                       const ChunkInstantiationContext& context, const ChunkInstantiationState& state) {
    // A node applies ChangeReference itself. Doing it here as well would put the root's name into
    // the path twice.
    if (const Ref<IChunkNode> root = NodeOn(chunkTemplate->Object())) {
        root->QueueInstantiate(context, state);
    } else {
        context.EnqueueInstantiate(chunkTemplate, state.ChangeReference(chunkTemplate->Object()));
    }
}

void ChunkGroupNode::QueueInstantiate(const ChunkInstantiationContext& context, ChunkInstantiationState state) const {
    state = state.ChangeReference(Object());
    for (std::size_t index = 0; index < _children.size(); ++index) {
        if (const Ref<IChunkNode> child = NodeOn(_children[index])) {
            child->QueueInstantiate(context, state);
        } else {
            context.Log.WarningFormat("Empty child node in {0} at index: {1}", state.Path, index);
        }
    }
}

void ChunkMirrorNode::QueueInstantiate(const ChunkInstantiationContext& context, ChunkInstantiationState state) const {
    // Toggles rather than sets, so a mirrored group inside another mirrored group comes out
    // unmirrored.
    if (context.Randomizer.Range(0.0f, 1.0f) > _probability) {
        state.Mirrored = !state.Mirrored;
    }
    ChunkGroupNode::QueueInstantiate(context, std::move(state));
}

WeightedCycle<int> ChunkSelectorNode::MakeIndexCycler() const {
    std::vector<WeightedEntry<int>> indices;
    for (const Child& child : _children) {
        // The size before the push is the child's position, so weights 3 and 1 give the entries
        // (3, 0) and (1, 1).
        indices.push_back({child.Weight, static_cast<int>(indices.size())});
    }
    return WeightedCycle<int>(indices);
}

void ChunkSelectorNode::QueueInstantiate(const ChunkInstantiationContext& context,
                                         ChunkInstantiationState state) const {
    // Keyed by the node in the template, so later chunks of that template go on with the same
    // cycle. An entry that is already there is kept.
    WeightedCycle<int>& cycle =
        context.Database.ChunkSelectors.try_emplace(InstanceId(), MakeIndexCycler()).first->second;
    const int index = cycle.RandomElement(context.Randomizer);
    if (_noRepeat) {
        cycle.MarkUsed(index);
    }
    // An index outside the list counts as an empty child and is logged.
    if (const Ref<IChunkNode> child = index < std::ssize(_children) ? NodeOn(_children[index].Object) : nullptr) {
        child->QueueInstantiate(context, state.ChangeReference(Object()));
    } else {
        context.Log.WarningFormat("Empty child node in {0} at random index: {1}", state.Path, index);
    }
}

void ChunkSpawnNode::QueueInstantiate(const ChunkInstantiationContext& context, ChunkInstantiationState state) const {
    state = state.ChangeReference(Object());
    if (_levelData) {
        context.EnqueueInstantiate(_levelData, state);
    } else {
        context.Log.Warning("Missing BaseLevelData to instantiate at: " + state.Path);
    }
}

} // namespace kestrel::run
