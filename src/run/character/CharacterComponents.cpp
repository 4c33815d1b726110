/*
 * Releases what the rider's component holds: the attached items go back to their pool first, then
 * the pool is torn down, and the rider's object is destroyed last.
 */
#include "run/character/CharacterComponents.h"

#include "core/pools/Pool.h"

namespace kestrel::run {

void PlayerReferencesComponent::DetachItem(DataTag attachPoint) {
    // The entry leaves the map even when its object is null, which is what lets the loop in
    // DetachItems end.
    if (const auto attached = AttachedItems.extract(attachPoint); attached && attached.mapped()) {
        Pool->Despawn(attached.mapped());
    }
}

void PlayerReferencesComponent::DetachItems() {
    while (!AttachedItems.empty()) {
        DetachItem(AttachedItems.begin()->first);
    }
}

void PlayerReferencesComponent::AutoReset() {
    DetachItems();
    if (Pool) {
        Pool->TearDown();
    }
    Destroy(SceneObject);
}

} // namespace kestrel::run
