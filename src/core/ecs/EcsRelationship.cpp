/*
 * Keeps spare entity buffers per thread, so that walking children seldom allocates: an enumerator
 * takes one, fills it with the links that still unpack, and gives it back when destroyed.
 */
#include "core/ecs/EcsRelationship.h"

#include "engine/base/Exception.h"

namespace kestrel::core {

namespace {
thread_local std::vector<std::vector<Entity>> spareBuffers;
} // namespace

EcsChildEnumerator::EcsChildEnumerator(std::span<const PackedEntityWithWorld> links) {
    if (!links.empty() && !spareBuffers.empty()) {
        _buffer = std::move(spareBuffers.back());
        spareBuffers.pop_back();
    }
    for (const PackedEntityWithWorld& link : links) {
        if (const auto child = link.Unpack()) {
            _buffer.push_back(*child);
        }
    }
}

EcsChildEnumerator::~EcsChildEnumerator() {
    // An enumerator that was moved from or never filled has no storage to give back.
    if (_buffer.capacity() > 0) {
        _buffer.clear();
        spareBuffers.push_back(std::move(_buffer));
    }
}

void ThrowEntityHasNoParent(Entity child, EcsType relationship) {
    throw Exception(fmt::format("Entity {} has no parent in relationship: {}", child, relationship.Name()));
}

} // namespace kestrel::core
