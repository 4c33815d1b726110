/*
 * Keeps the live trees and the template trees, and drives their components through the Update,
 * LateUpdate and Destroy phases of the frame loop. Objects are made inactive by NewObject or Copy
 * and wake only in Launch, so they can be filled in between. Destruction has two steps: DestroyNow
 * tells the handlers and unlinks, then parks the memory in _remains, which FinishFrame empties.
 * This is why raw pointers held during a callback stay good until the Destroy phase.
 */
#include "engine/scene/Scene.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFaults.h"
#include "engine/base/EngineLog.h"
#include "engine/base/FrameLoop.h"
#include "engine/scene/TemplateReader.h"

namespace kestrel::engine {

Scene::Scene() {
    PerGame<Assets>();
    PerGame<TypeRegistry>().AddImporter<Template>(".template.json", ImportTemplate);
    FrameLoop& loop = PerGame<FrameLoop>();
    // The handlers capture this, so their subscriptions are kept in _phases as long as the scene
    // lives.
    _phases.push_back(
        loop.On(FramePhase::Update, [this] { RunUpdates(&ComponentType::HasUpdate, &Component::Update); }));
    _phases.push_back(
        loop.On(FramePhase::LateUpdate, [this] { RunUpdates(&ComponentType::HasLateUpdate, &Component::LateUpdate); }));
    _phases.push_back(loop.On(FramePhase::Destroy, [this] { FinishFrame(); }));
    Runtime::Current().AtShutdown(ShutdownStage::Scene, [this] { Clear(); });
}

// Counted by a fresh walk on each call, with inactive objects included.
int Scene::ObjectCount() const {
    int count = 0;
    for (const auto& root : _roots) {
        root->ForEachInTree([&](SceneObject&) { ++count; });
    }
    return count;
}

std::vector<Ref<SceneObject>> Scene::Roots() const {
    std::vector<Ref<SceneObject>> roots;
    for (const auto& root : _roots) {
        roots.emplace_back(*root);
    }
    return roots;
}

// Objects and components draw their ids from the same counter in Assets.
void Scene::Identify(Destructible& fresh) {
    fresh._instanceId = PerGame<Assets>().NextInstanceId();
}

// `siblings` must be the list that belongs to `parent`, as SceneObject::Siblings later looks the
// object up there. The new object has its own flag set but is not active in the hierarchy, so
// nothing wakes yet.
SceneObject& Scene::Link(std::string name, SceneObject* parent, std::vector<std::shared_ptr<SceneObject>>& siblings) {
    ++_structureVersion;
    SceneObject& object = *siblings.emplace_back(std::make_shared<SceneObject>());
    Identify(object);
    object._name = std::move(name);
    object._parent = parent;
    return object;
}

SceneObject& Scene::NewObject(std::string name, SceneObject* parent) {
    return Link(std::move(name), parent, parent ? parent->_children : _roots);
}

// The flag makes SpreadActivity yield false for the root, and so for all below it.
SceneObject& Scene::NewTemplateRoot(std::string name) {
    SceneObject& root = Link(std::move(name), nullptr, _templates);
    root._templateRoot = true;
    return root;
}

// The parent's components hear of the child before the child's own components wake.
void Scene::Launch(SceneObject& object) {
    if (object._parent) {
        object._parent->Notify(&Component::OnChildrenChanged);
    }
    object.RefreshActivity();
}

SceneObject& Scene::Copy(SceneObject& original, SceneObject* parent, ComponentServices* services) {
    // A copy placed inside its original would join the children that CopyShape is still walking.
    if (parent && parent->IsWithin(original)) {
        throw ArgumentException(fmt::format("{} cannot be copied into itself", original.Path()));
    }
    CopyMap copies;
    std::vector<std::pair<Component*, Component*>> components;
    SceneObject* copy = nullptr;
    try {
        copy = &CopyShape(original, parent, services, copies, components);
    } catch (...) {
        // The first object made is the copy's root, and everything made so far is below it.
        if (const auto root = copies.find(&original); root != copies.end()) {
            DestroyNow(*root->second);
        }
        throw;
    }
    // Fields are copied only when the whole shape exists, so a reference from the first child to
    // the second finds its counterpart in `copies`.
    for (const auto& [from, to] : components) {
        from->_type->Copy(*from, *to, copies);
    }
    // A pass of its own, so that a component which looks at another part of the copy finds the
    // fields there already filled.
    for (const auto& [from, to] : components) {
        LogFailure([&] { to->OnFieldsRead(); });
    }
    return *copy;
}

SceneObject& Scene::CopyShape(SceneObject& original, SceneObject* parent, ComponentServices* services, CopyMap& copies,
                              std::vector<std::pair<Component*, Component*>>& components) {
    // The template mark is not carried over, which is how the copy of a template comes alive once
    // it is launched.
    SceneObject& copy = NewObject(original._name, parent);
    copies[&original] = &copy;
    copy._position = original._position;
    copy._rotation = original._rotation;
    copy._scale = original._scale;
    copy._layer = original._layer;
    copy._activeSelf = original._activeSelf;
    for (const auto& component : original._components) {
        Component& added = copy.Attach(*component->_type, services);
        // Set directly, without SyncState, so that nothing wakes while the copy is half built.
        added._enabled = component->_enabled;
        copies[component.get()] = &added;
        components.emplace_back(component.get(), &added);
    }
    for (const auto& child : original._children) {
        CopyShape(*child, &copy, services, copies, components);
    }
    return copy;
}

void Scene::SetRunning(Component& component, bool running) {
    ++_structureVersion;
    const ComponentType& type = *component._type;
    // A component switched off and on again before its Start may be queued twice; RunStarts tests
    // _started and runs it once.
    if (running && type.HasStart && !component._started) {
        _starting.emplace_back(component);
    }
    if (running && (type.HasUpdate || type.HasLateUpdate)) {
        component._updateSlot = static_cast<int>(_updating.size());
        _updating.push_back(&component);
    } else if (component._updateSlot >= 0) {
        // The slot is emptied, not erased, as a walk may be under way. Disabling B in [A, B, C]
        // leaves [A, null, C]; FinishFrame makes that [A, C] and moves C from slot 2 to 1.
        _updating[std::exchange(component._updateSlot, -1)] = nullptr;
    }
}

void Scene::RunStarts() {
    // By index, since a Start may enable further components, which then start in this same pass.
    for (std::size_t i = 0; i < _starting.size(); ++i) {
        Component* component = _starting[i].Get();
        // A component that no longer runs is dropped with _started still false, so enabling it
        // again queues it again.
        if (component && component->_running && !std::exchange(component->_started, true)) {
            LogFailure([&] { component->Start(); });
        }
    }
    _starting.clear();
}

void Scene::RunUpdates(bool ComponentType::* has, void (Component::*update)()) {
    RunStarts();
    // What is enabled during the walk waits for the next one, and so has had its Start by then.
    for (std::size_t i = 0, count = _updating.size(); i < count; ++i) {
        // The list mixes components that have Update, LateUpdate or both, hence the test of `has`.
        // The slot is read afresh each time because earlier updates may have emptied it.
        if (Component* component = _updating[i]; component && component->_type->*has) {
            // What escapes an update is the fault of the content that it read, or else of all that the game holds.
            ContentTrail read;
            // Caught for each component, so that one failure does not keep the rest from updating.
            try {
                const ContentUse use(read);
                (component->*update)();
            } catch (...) {
                const std::exception_ptr error = std::current_exception();
                EngineLog::Exception(error);
                // The update may have destroyed its component before it threw; its slot then stands empty.
                const Component* failed = _updating[i];
                PerGame<ContentFaults>().Blame({&read, &PerGame<Assets>().Given()},
                                               fmt::format("an error in the update of {}: {}",
                                                           failed ? failed->Object().Path() : "a component",
                                                           ExceptionMessage(error)));
            }
        }
    }
}

// Whatever is not a SceneObject is taken to be a Component, without a check.
void Scene::DestroyNow(Destructible& target) {
    if (auto* object = dynamic_cast<SceneObject*>(&target)) {
        DestroyObject(*object);
    } else {
        DestroyComponent(static_cast<Component&>(target));
    }
}

void Scene::DestroyComponent(Component& component) {
    // Set before any handler runs, so an OnDestroy that destroys its own component again returns
    // here.
    if (std::exchange(component._dying, true)) {
        return;
    }
    ++_structureVersion;
    _remains.push_back(component.shared_from_this());
    // Stays valid even if OnDestroy destroys the owner, which then waits in _remains.
    SceneObject& object = *component._object;
    component.SyncState();
    if (component._awake) {
        LogFailure([&] { component.OnDestroy(); });
    }
    std::erase_if(object._components, [&](const auto& other) { return other.get() == &component; });
    component._destroyed = true;
    component._object = nullptr;
}

void Scene::DestroyObject(SceneObject& object) {
    if (std::exchange(object._dying, true)) {
        return;
    }
    ++_structureVersion;
    // With _dying set, the whole tree turns inactive, and its components are synced before any
    // OnDestroy.
    object.RefreshActivity();

    // Everything is told while everything is still there. A handler may move a child to safety.
    std::vector<Component*> told;
    object.ForEachInTree([&](SceneObject& node) {
        for (const auto& component : node._components) {
            told.push_back(component.get());
        }
    });
    for (Component* component : told) {
        // Skips components that an earlier handler destroyed or moved out of this tree.
        if (component->_object && component->_object->IsWithin(object) && !std::exchange(component->_dying, true) &&
            component->_awake) {
            LogFailure([&] { component->OnDestroy(); });
        }
    }
    if (object._destroyed) {
        return; // A handler destroyed an object above this one.
    }

    // Unlink needs the object still in its parent's list. Its subtree stays attached and is freed
    // along with it.
    _remains.push_back(object.Unlink());
    object.ForEachInTree([](SceneObject& node) {
        node._dying = true;
        node._destroyed = true;
        for (const auto& component : node._components) {
            component->_dying = true;
            component->_destroyed = true;
            component->_object = nullptr;
        }
    });
}

void Scene::FinishFrame() {
    // Destructors may doom further objects.
    while (!_doomed.empty() || !_remains.empty()) {
        // The list is taken out first, so a handler that calls Destroy adds to a new one, which
        // the outer loop picks up.
        for (const Ref<Destructible>& target : std::exchange(_doomed, {})) {
            // An earlier entry may have destroyed this one, as when a parent and its child are
            // both doomed.
            if (target) {
                DestroyNow(*target);
            }
        }
        std::exchange(_remains, {}).clear();
    }
    if (std::erase(_updating, nullptr) > 0) {
        // Erasing shifted the entries, and SetRunning relies on each slot number matching its
        // place.
        for (std::size_t i = 0; i < _updating.size(); ++i) {
            _updating[i]->_updateSlot = static_cast<int>(i);
        }
    }
}

void Scene::Clear() {
    // Tested anew each round, because handlers may make objects while others go. Templates wait
    // until no live root is left.
    while (!_roots.empty() || !_templates.empty()) {
        DestroyObject(*(_roots.empty() ? _templates : _roots).back());
        FinishFrame();
    }
    // Needed when there were no trees to begin with but something was still doomed or parked.
    FinishFrame();
}

} // namespace kestrel::engine
