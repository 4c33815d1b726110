#pragma once

#include "run/track/generator/GeneratorComponents.h"
#include "run/track/leveldata/BaseLevelData.h"

#include <deque>
#include <variant>

namespace kestrel::run {

/// Walks the chunk's node tree, which queues the instantiation of its parts.
struct ProcessChunkCommand {
    PackedEntity Chunk;
};

struct InstantiateChunkNodeCommand {
    PackedEntity Chunk;
    Ref<BaseLevelData> Template;
    Vec3 Position;
    bool Mirrored = false;
    std::string Name;
};

/// Spawns the node's level data.
struct ProcessChunkNodeCommand {
    PackedEntity Node;
};

struct ProcessDeferredSpawnCommand {
    PackedEntity Node;
    Ref<IDeferredSpawn> Instance;
    SpawnState State;
    std::string Name;
};

struct DestroyChunkNodeCommand {
    PackedEntity Node;
    std::string Name;
    ChunkKind Kind = ChunkKind::Logical;
};

/// Follows the commands that destroy the chunk's nodes.
struct DestroyChunkCommand {
    PackedEntity Chunk;
    std::string Name;
};

using GeneratorCommand = std::variant<ProcessChunkCommand, InstantiateChunkNodeCommand, ProcessChunkNodeCommand,
                                      ProcessDeferredSpawnCommand, DestroyChunkNodeCommand, DestroyChunkCommand>;

/// The generator's pending work, first in first out, in steps small enough to spread over frames.
class CommandQueue {
public:
    [[nodiscard]] int Count() const { return static_cast<int>(_commands.size()); }
    [[nodiscard]] bool Empty() const { return _commands.empty(); }
    void Enqueue(GeneratorCommand command) { _commands.push_back(std::move(command)); }
    void Clear() { _commands.clear(); }

    std::optional<GeneratorCommand> Dequeue() {
        if (Empty()) {
            return std::nullopt;
        }
        GeneratorCommand command = std::move(_commands.front());
        _commands.pop_front();
        return command;
    }

private:
    std::deque<GeneratorCommand> _commands;
};

} // namespace kestrel::run
