#pragma once

#include "engine/ecs/EcsWorld.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::core {

/// A scene component that puts something on the entity which its object becomes.
class IConvertToEntity {
public:
    virtual void Convert(Entity entity, EcsWorld& world) = 0;

protected:
    ~IConvertToEntity() = default;
};

/// Carries one entity component as authored data. A template writes the fields of `T` directly on the provider:
///
///     struct CoinProvider final : MonoProvider<Coin> {};      // {"type": "CoinProvider", "Worth": 2}
template <class T>
class MonoProvider : public Component, public IConvertToEntity {
public:
    void Describe([[maybe_unused]] auto& field) {
        if constexpr (DescribedRecord<T>) {
            Value.Describe(field);
        }
    }
    /// The record's fields are the provider's, and so are the references that it does without.
    [[nodiscard]] bool IsOptionalField([[maybe_unused]] const void* field) const {
        if constexpr (requires { Value.IsOptionalField(field); }) {
            return Value.IsOptionalField(field);
        } else {
            return false;
        }
    }

    /// Gives the entity a copy of `Value`, in place of any `T` that it has.
    void Convert(Entity entity, EcsWorld& world) override { world.Replace(entity, Value); }

    T Value{};

protected:
    /// The nearest `Provider` above this object, whose values this one may inherit.
    template <class Provider>
    [[nodiscard]] Ref<Provider> ParentProvider() const {
        const SceneObject* parent = Object().Parent();
        return parent ? parent->GetComponentInParent<Provider>() : Ref<Provider>();
    }
};

/// Calls back, once, when it leaves its entity.
struct EntityDestroyedEventComponent {
    std::function<void()> Callback;

    void AutoReset() {
        if (const auto callback = std::exchange(Callback, nullptr)) {
            callback();
        }
    }
};

} // namespace kestrel::core
