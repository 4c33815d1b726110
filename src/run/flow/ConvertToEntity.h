#pragma once

#include "core/scene/MonoProvider.h"
#include "engine/base/Signal.h"

/// The bridge from authored scene objects to entities: an object with `ConvertToEntity` becomes one entity, and each
/// provider on it adds a component.
namespace kestrel::run {

struct SharedData;

/// A template that lists no converters gets those of this object, or with "IncludeChildren" those of its whole tree.
class ConvertToEntity final : public Component {
public:
    KESTREL_FIELDS(ConvertToEntityComps, IncludeChildren)

    /// Makes the entity. An error of one converter stops the rest and reaches the caller.
    Entity Convert(EcsWorld& world);
    void LoadComponents(bool includeChildren);
    void OnFieldsRead() override;
    void Check() const override;

    std::vector<Ref<IConvertToEntity>> ConvertToEntityComps;
    bool IncludeChildren = false;
};

class IPushEvent {
public:
    virtual ~IPushEvent() = default;
    /// Pushes a copy of the event into the registry that it belongs in.
    virtual void Push(SharedData& sharedData) const = 0;
};

/// An event that is pushed once, when the rider enters the entity's trigger.
struct TriggerEventComponent {
    std::shared_ptr<const IPushEvent> PushEvent;
};

/// Marks the providers that arm their entity with an event; an object may have one at most.
class IEventProvider {
protected:
    ~IEventProvider() = default;
};

/// Provides an event record that has `void Push(SharedData&) const`, both as a component and as a trigger's event.
template <class T>
class MonoEventProvider : public MonoProvider<T>, public IEventProvider {
public:
    void Convert(Entity entity, EcsWorld& world) override {
        MonoProvider<T>::Convert(entity, world);
        world.Add<TriggerEventComponent>(entity).PushEvent = std::make_shared<Armed>(this->Value);
    }

private:
    struct Armed final : IPushEvent {
        explicit Armed(T event) : Event(std::move(event)) {}
        void Push(SharedData& sharedData) const override { Event.Push(sharedData); }

        T Event;
    };
};

/// Collects the components of its object that are events themselves.
class PushEvent final : public Component {
public:
    void Configure();

    std::vector<Ref<IPushEvent>> PushEventComps;
};

/// Tells its subscribers when the entity that this object became is gone.
class EntityDestroyedEventListener final : public MonoProvider<EntityDestroyedEventComponent> {
public:
    void Convert(Entity entity, EcsWorld& world) override;

    Signal<Entity> OnDestroyed;
};

/// Marks an object that is taken from a pool; it adds nothing to the entity.
class PooledComponentProvider final : public Component, public IConvertToEntity {
public:
    void Convert(Entity, EcsWorld&) override {}
};

struct ConstrainToWorld final : Component {};

} // namespace kestrel::run
