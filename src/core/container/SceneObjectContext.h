#pragma once

#include "core/container/DiContainer.h"
#include "engine/scene/SceneObject.h"

// A screen or a widget is built through a child container of its own, which stays in the context on its root object, so
// that what is made in it later is built through the same container.

namespace kestrel::core {

/// Holds the container through which the components of a copy were built, for the widgets made in it later.
class SceneObjectContext final : public Component, public IContext {
public:
    /// Throws until the container is set.
    DiContainer& Container() const override;
    void SetContainer(std::shared_ptr<DiContainer> container) { _container = std::move(container); }

private:
    std::shared_ptr<DiContainer> _container;
};

/// The inactive object under which copies are set up before they may wake.
[[nodiscard]] Ref<SceneObject> GetOrCreateInactiveParent();
[[nodiscard]] Ref<SceneObject> InstantiateInactiveSceneObject(const Ref<SceneObject>& original);

/// A copy of `original` whose components are built, before any of them wakes, through a new child of `container`;
/// `bind` registers there what this copy alone knows. When a component cannot have its services, nothing of the copy
/// is left and the error is thrown.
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
