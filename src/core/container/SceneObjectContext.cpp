/*
 * Copies scene objects under one shared inactive parent, so that their components are built
 * through a container before any of them wakes. A copy with a context gets its own child
 * container, which `bind` fills, the instantiation draws on as its services, and a component on
 * the copy's root then keeps. The move to the real parent comes last. The DIHelpers overloads only
 * find the container and take the same path.
 */
#include "core/container/SceneObjectContext.h"

#include "engine/base/Runtime.h"

namespace kestrel::core {
namespace {

struct InactiveParent {
    Ref<SceneObject> Object;
};

} // namespace

DiContainer& SceneObjectContext::Container() const {
    if (!_container) {
        throw InvalidOperationException("The context of " + Object().Path() + " has no container yet");
    }
    return *_container;
}

Ref<SceneObject> GetOrCreateInactiveParent() {
    Ref<SceneObject>& holder = PerGame<InactiveParent>().Object;
    if (!holder) {
        holder = SceneObject::Create("[DI: Inactive Parent]");
        holder->SetActive(false);
    }
    return holder;
}

Ref<SceneObject> InstantiateInactiveSceneObject(const Ref<SceneObject>& original) {
    return Instantiate(original, GetOrCreateInactiveParent());
}

Ref<SceneObject> InstantiateWithContext(DiContainer& container, const Ref<SceneObject>& original,
                                        const Ref<SceneObject>& parent, bool keepWorldPosition,
                                        const std::function<void(DiContainer&)>& bind) {
    const std::shared_ptr<DiContainer> own = container.CreateSubContainer();
    // Registrations come before the copy is made, since its components are built from them.
    if (bind) {
        bind(*own);
    }
    ContainerServices services(*own);
    const Ref<SceneObject> instance = Instantiate(original, GetOrCreateInactiveParent(), &services);
    instance->AddComponent<SceneObjectContext>([&](SceneObjectContext& fresh) { fresh.SetContainer(own); });
    // Leaving the inactive parent may wake the copy, so its context must already hold the
    // container.
    instance->SetParent(parent, keepWorldPosition);
    return instance;
}

Ref<SceneObject> DIHelpers::InstantiateWithContext(const IContext& context, const Ref<SceneObject>& original,
                                                   const Ref<SceneObject>& parent) {
    return core::InstantiateWithContext(context.Container(), original, parent, true);
}

Ref<SceneObject> DIHelpers::InstantiateWithContext(const SceneObject& contextSceneObject,
                                                   const Ref<SceneObject>& original, const Ref<SceneObject>& parent) {
    return InstantiateWithContext(*contextSceneObject.GetComponent<IContext>(), original, parent);
}

} // namespace kestrel::core
