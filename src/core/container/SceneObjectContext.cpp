#include "core/container/SceneObjectContext.h"

#include "engine/base/Runtime.h"

namespace kestrel::core {
namespace {

struct InactiveParent {
    Ref<SceneObject> Object;
};

void CollectInjectables(const SceneObject& object, std::vector<Ref<IInjectable>>& found) {
    for (const Ref<IInjectable>& component : object.GetComponents<IInjectable>()) {
        if (!component.As<IContext>()) {
            found.push_back(component);
        }
    }
    for (const Ref<SceneObject>& child : object.Children()) {
        if (child->ActiveSelf() || !child->GetComponent<ISceneBinder>()) {
            CollectInjectables(*child, found);
        }
    }
}

} // namespace

std::vector<Ref<IInjectable>> SceneBinder::GetComponentsToInjectInto() const {
    if (_componentsToInjectInto) {
        return *_componentsToInjectInto;
    }
    std::vector<Ref<IInjectable>> found;
    CollectInjectables(Object(), found);
    return found;
}

DiContainer& SceneObjectContext::Container() const {
    if (!_container) {
        throw InvalidOperationException("The context of " + Object().Path() + " has no container yet");
    }
    return *_container;
}

void SceneObjectContext::Inject() {
    if (_hasInjected) {
        return;
    }
    const Ref<ISceneBinder> binder = Object().GetComponent<ISceneBinder>();
    if (!binder) {
        throw SceneBinderNotFoundException("No SceneBinder found on sceneObject: " + Object().Name());
    }
    for (const Ref<IInjectable>& component : binder->GetComponentsToInjectInto()) {
        Container().InjectInto<IInjectable>(*component);
    }
    _hasInjected = true;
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
    if (bind) {
        bind(*own);
    }
    ContainerServices services(*own);
    const Ref<SceneObject> instance = Instantiate(original, GetOrCreateInactiveParent(), &services);
    instance->AddComponent<SceneObjectContext>([&](SceneObjectContext& fresh) { fresh.SetContainer(own); })->Inject();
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
