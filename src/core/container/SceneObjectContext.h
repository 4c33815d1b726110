#pragma once

#include "core/container/DiContainer.h"
#include "engine/scene/SceneObject.h"

// A screen or a widget is built through a child container of its own, which stays in the context on its root object, so
// that what is made in it later is built through the same container.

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

/// Holds the container through which the components of a copy were built, for the widgets made in it later.
class SceneObjectContext final : public Component, public IContext {
public:
    /// Throws until the container is set.
    DiContainer& Container() const override;
    void SetContainer(std::shared_ptr<DiContainer> container) { _container = std::move(container); }

    /// Injects, once, the members of the components that the `SceneBinder` on its object lists.
    void Inject();

private:
    std::shared_ptr<DiContainer> _container;
    bool _hasInjected = false;
};

/// The inactive object under which copies are set up before they may wake.
[[nodiscard]] Ref<SceneObject> GetOrCreateInactiveParent();
[[nodiscard]] Ref<SceneObject> InstantiateInactiveSceneObject(const Ref<SceneObject>& original);

/// A copy of `original` whose components are built, before any of them wakes, through a new child of `container`;
/// `bind` registers there what this copy alone knows. A copy that could not be injected stays under the inactive
/// parent.
Ref<SceneObject> InstantiateWithContext(DiContainer& container, const Ref<SceneObject>& original,
                                        const Ref<SceneObject>& parent, bool keepWorldPosition,
                                        const std::function<void(DiContainer&)>& bind = {});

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
