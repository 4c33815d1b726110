#pragma once

#include "engine/base/Runtime.h"
#include "engine/base/Signal.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::engine {

/// Owns every scene object and gives components their frame callbacks, in the order in which they were enabled:
/// `PerGame<Scene>()`. Game code goes through SceneObject.h. Main thread only.
class Scene {
public:
    Scene();

    /// Live objects, those of templates apart.
    [[nodiscard]] int ObjectCount() const;
    /// The live objects that have no parent.
    [[nodiscard]] std::vector<Ref<SceneObject>> Roots() const;

    /// An object that is not yet active, to be filled and then given to `Launch`.
    SceneObject& NewObject(std::string name, SceneObject* parent);
    SceneObject& NewTemplateRoot(std::string name);
    /// Sets a new object's own flag without waking anything.
    static void MarkActive(SceneObject& object, bool active) {
        object._activeSelf = active;
        ++PerGame<Scene>()._structureVersion;
    }
    static void Launch(SceneObject& object);

    /// Throws, leaving nothing, when a component cannot be built.
    SceneObject& Copy(SceneObject& original, SceneObject* parent, ComponentServices* services = nullptr);
    void DestroyLater(const Ref<Destructible>& target) { _doomed.push_back(target); }
    void DestroyNow(Destructible& target);

    /// Changes whenever an object is made, moved among its siblings or to another parent, made active or inactive, or
    /// when a component is added, enabled, disabled or destroyed: what a walk over objects and their parts would see.
    [[nodiscard]] std::uint64_t StructureVersion() const { return _structureVersion; }

private:
    friend class Component;
    friend class SceneObject;

    SceneObject& Link(std::string name, SceneObject* parent, std::vector<std::shared_ptr<SceneObject>>& siblings);
    void Identify(Destructible& fresh);
    SceneObject& CopyShape(SceneObject& original, SceneObject* parent, ComponentServices* services, CopyMap& copies,
                           std::vector<std::pair<Component*, Component*>>& components);
    void SetRunning(Component& component, bool running);
    void RunStarts();
    void RunUpdates(bool ComponentType::* has, void (Component::*update)());
    void DestroyObject(SceneObject& object);
    void DestroyComponent(Component& component);
    void FinishFrame();
    void Clear();

    std::vector<std::shared_ptr<SceneObject>> _roots;
    std::vector<std::shared_ptr<SceneObject>> _templates;
    std::vector<Component*> _updating; ///< With gaps, which close at the end of the frame.
    std::vector<Ref<Component>> _starting;
    std::vector<Ref<Destructible>> _doomed;
    std::vector<std::shared_ptr<Destructible>> _remains;
    std::uint64_t _structureVersion = 0;
    std::vector<Subscription> _phases;
};

} // namespace kestrel::engine
