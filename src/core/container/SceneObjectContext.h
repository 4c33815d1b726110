#pragma once

#include "core/container/DiContainer.h"
#include "engine/scene/SceneObject.h"

// A screen or a widget gets a child container of its own from the context on its root object. The context binds what it
// alone knows, and then injects the components that the `SceneBinder` beside it lists.

namespace kestrel::core {

KESTREL_EXCEPTION(SceneBinderNotFoundException, Exception);

class ISceneBinder {
public:
    [[nodiscard]] virtual std::vector<Ref<IInjectable>> GetComponentsToInjectInto() const = 0;

protected:
    ~ISceneBinder() = default;
};

/// Without a list, it stands for every `IInjectable` on and below its object, parents first. Inactive objects with a
/// binder of their own are left out: they are patterns for widgets, which are injected when they are copied.
class SceneBinder : public Component, public ISceneBinder {
public:
    std::vector<Ref<IInjectable>> GetComponentsToInjectInto() const override;

    KESTREL_FIELDS(_componentsToInjectInto)

private:
    std::optional<std::vector<Ref<IInjectable>>> _componentsToInjectInto;
};

class SceneObjectContext : public Component, public IContext {
public:
    /// Throws until the container is set or the context is injected.
    DiContainer& Container() const override;
    void SetContainer(std::shared_ptr<DiContainer> container) { _container = std::move(container); }

    /// Does nothing once it has succeeded. A context without a container takes a new root container.
    void Inject(const ExtraArguments& arguments = {});
    void Inject(const ISceneBinder* binder, const ExtraArguments& arguments);

    void Awake() override { Inject(); }

protected:
    virtual void RegisterBindings() = 0;

private:
    std::shared_ptr<DiContainer> _container;
    bool _hasInjected = false;
};

/// Binds nothing, and is injected only when its creator asks.
class WidgetSceneObjectContext final : public SceneObjectContext {
public:
    void Awake() override {}

protected:
    void RegisterBindings() override {}
};

/// The inactive object under which copies are set up before they may wake.
[[nodiscard]] Ref<SceneObject> GetOrCreateInactiveParent();
[[nodiscard]] Ref<SceneObject> InstantiateInactiveSceneObject(const Ref<SceneObject>& original);

/// Gives an object, which should be inactive, a context under `container`. The arguments reach only the context itself.
template <std::derived_from<SceneObjectContext> T>
void AddContextToSceneObject(DiContainer& container, SceneObject& object, const ExtraArguments& arguments = {}) {
    const Ref<T> context = object.AddComponent<T>([&](T& fresh) {
        container.InjectInto<T>(fresh, arguments);
        fresh.SetContainer(container.CreateSubContainer());
    });
    context->Inject();
}

/// A copy of `original` that is injected before it wakes. After a failure it stays under the inactive parent.
template <std::derived_from<SceneObjectContext> T>
Ref<SceneObject> InstantiateWithContext(DiContainer& container, const Ref<SceneObject>& original,
                                        const Ref<SceneObject>& parent, bool keepWorldPosition,
                                        const ExtraArguments& arguments = {}) {
    const Ref<SceneObject> instance = InstantiateInactiveSceneObject(original);
    AddContextToSceneObject<T>(container, *instance, arguments);
    instance->SetParent(parent, keepWorldPosition);
    return instance;
}

/// Make a widget under the container of an existing context.
namespace DIHelpers {

Ref<SceneObject> InstantiateWithContext(const IContext& context, const Ref<SceneObject>& original,
                                        const Ref<SceneObject>& parent);
Ref<SceneObject> InstantiateWithContext(const SceneObject& contextSceneObject, const Ref<SceneObject>& original,
                                        const Ref<SceneObject>& parent);

template <std::derived_from<Component> T>
Ref<T> InstantiateWithContext(const SceneObject& contextSceneObject, const Ref<T>& original,
                              const Ref<SceneObject>& parent) {
    return InstantiateWithContext(contextSceneObject, original->Object(), parent)->template GetComponent<T>();
}

} // namespace DIHelpers
} // namespace kestrel::core
