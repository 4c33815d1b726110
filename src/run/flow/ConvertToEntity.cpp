/*
 * Makes an entity of a scene object by running its converters over it in list order. The list is
 * either authored or filled from the object once its fields have been read.
 */
#include "run/flow/ConvertToEntity.h"

#include "engine/base/Exception.h"

namespace kestrel::run {

Entity ConvertToEntity::Convert(EcsWorld& world) {
    const Entity entity = world.NewEntity();
    for (const Ref<IConvertToEntity>& converter : ConvertToEntityComps) {
        converter->Convert(entity, world);
    }
    return entity;
}

void ConvertToEntity::LoadComponents(bool includeChildren) {
    ConvertToEntityComps = includeChildren ? Object().GetComponentsInChildren<IConvertToEntity>(true)
                                           : Object().GetComponents<IConvertToEntity>();
}

void ConvertToEntity::OnFieldsRead() {
    if (ConvertToEntityComps.empty()) {
        LoadComponents(IncludeChildren);
    }
}

void ConvertToEntity::Check() const {
    const auto armsAnEvent = [](const auto& converter) { return dynamic_cast<IEventProvider*>(converter.Get()); };
    // Each event provider adds a TriggerEventComponent to the entity, so two of them would claim
    // the same component.
    if (std::ranges::count_if(ConvertToEntityComps, armsAnEvent) > 1) {
        throw ContentException("An object that becomes an entity can push one event only");
    }
}

void PushEvent::Configure() {
    // This appends without clearing, so a second call would list each component twice.
    std::ranges::copy(Object().GetComponents<IPushEvent>(), std::back_inserter(PushEventComps));
}

void EntityDestroyedEventListener::Convert(Entity entity, EcsWorld& world) {
    // The reference is tested when the callback runs, because the listener may be gone before its
    // entity is. The callback is set ahead of the base conversion so that Value is complete by
    // then.
    Value.Callback = [self = Ref<EntityDestroyedEventListener>(this), entity] {
        if (self) {
            self->OnDestroyed.Raise(entity);
        }
    };
    MonoProvider::Convert(entity, world);
}

} // namespace kestrel::run
