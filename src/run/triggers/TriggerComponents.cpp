/*
 * Fills in what level objects need when they become entities: a trigger's link back to its entity,
 * and a jump element's shared settings with its own position.
 */
#include "run/triggers/TriggerComponents.h"

#include "engine/base/Exception.h"

namespace kestrel::run {

void TriggerEntityComponentProvider::Convert(Entity entity, EcsWorld& world) {
    MonoProvider::Convert(entity, world);
    Value.TriggerEntity->Entity = world.Pack(entity);
}

void TriggerEntityComponentProvider::OnFieldsRead() {
    if (!Value.TriggerEntity) {
        Value.TriggerEntity = Object().GetComponentInChildren<TriggerEntity>(true);
    }
}

void TriggerEntityComponentProvider::Check() const {
    if (!Value.TriggerEntity) {
        throw ContentException("TriggerEntityComponentProvider finds no TriggerEntity");
    }
}

void FixedJumpElementComponentProvider::Convert(Entity entity, EcsWorld& world) {
    if (const auto parent = ParentProvider<FixedJumpElementComponentProvider>()) {
        Value = parent->Value;
    }
    // Set after the copy, which would otherwise leave the parent's Z here, and before the base
    // conversion that hands Value on.
    Value.Z = Object().Position().z;
    MonoProvider::Convert(entity, world);
}

} // namespace kestrel::run
