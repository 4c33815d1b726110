/*
 * Implements the tree node: hierarchy, activity, pose and the calls sent to components. Activity
 * flows down from parents, with every flag settled before the first component is synced. World
 * matrices are computed on demand and cached; a change of local pose marks the subtree as moved,
 * and the next read recomputes what it needs. Changes to the hierarchy go through Unlink and
 * Siblings, which keep the owning lists in step with the parent pointers. Instantiate and Destroy
 * hand their work to the Scene.
 */
#include "engine/scene/SceneObject.h"

#include "engine/base/EngineLog.h"
#include "engine/base/TypeName.h"
#include "engine/scene/Scene.h"

#include <deque>

namespace kestrel::engine {
namespace {

// Shared by Send and Answers, so that both treat the same name as the object's own.
constexpr std::string_view SetActiveMethod = "SetActive";

// A zero divisor gives the value back unchanged: 6 over 2 is 3, but 6 over 0 stays 6 instead of
// becoming infinite.
float Ratio(float value, float divisor) {
    return divisor == 0 ? value : value / divisor;
}

} // namespace

Ref<SceneObject> SceneObject::Create(std::string name, const Ref<SceneObject>& parent) {
    SceneObject& object = PerGame<Scene>().NewObject(std::move(name), parent.Get());
    Scene::Launch(object);
    return object;
}

std::string SceneObject::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::Count) {
        throw ArgumentOutOfRangeException(fmt::format("There is no layer {}", layer));
    }
    // exchange returns the old layer, so setting the same one again sends no notice. The setters
    // below use the same pattern.
    if (std::exchange(_layer, layer) != layer) {
        Notify(&Component::OnLayerChanged);
    }
}

// A layer out of range throws at this object, the first visited, before anything has changed.
void SceneObject::SetLayerRecursively(int layer) {
    ForEachInTree([layer](SceneObject& object) { object.SetLayer(layer); });
}

void SceneObject::SetActive(bool active) {
    if (std::exchange(_activeSelf, active) != active) {
        // Counted even when an inactive parent keeps the object inactive, since its own flag did
        // change.
        ++PerGame<Scene>()._structureVersion;
        RefreshActivity();
    }
}

// Only the root carries the mark, so the question climbs to the top.
bool SceneObject::IsTemplate() const {
    return _parent ? _parent->IsTemplate() : _templateRoot;
}

void SceneObject::RefreshActivity() {
    // All the flags are right before the first callback, which may change them again.
    std::vector<Component*> changed;
    SpreadActivity(changed);
    // A callback may destroy components further on in this list; their memory lasts until the
    // Scene finishes the frame, so the pointers hold.
    for (Component* component : changed) {
        component->SyncState();
    }
}

void SceneObject::SpreadActivity(std::vector<Component*>& changed) {
    // Relies on the parent's flag being up to date already, hence parents before children. A child
    // marked active under an inactive parent gets false.
    const bool active = _activeSelf && !_dying && (_parent ? _parent->_activeInHierarchy : !_templateRoot);
    if (std::exchange(_activeInHierarchy, active) == active) {
        // Children depend on this object only through the flag, so if it stays the same nothing
        // below can change.
        return;
    }
    for (const auto& component : _components) {
        changed.push_back(component.get());
    }
    for (const auto& child : _children) {
        child->SpreadActivity(changed);
    }
}

// Reaches the running components of this object alone, not those of its children. The walk goes by
// index because a notice may add components and so move the list's storage.
void SceneObject::Notify(void (Component::*notice)()) {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        if (Component& component = *_components[i]; component._running) {
            LogFailure([&] { (component.*notice)(); });
        }
    }
}

// The answer follows _parent, so _parent must be set before the object is added to its new list.
std::vector<std::shared_ptr<SceneObject>>& SceneObject::Siblings() const {
    return _parent ? _parent->_children : _templateRoot ? PerGame<Scene>()._templates : PerGame<Scene>()._roots;
}

// The caller must keep the result, as it takes over the ownership that the sibling list had.
std::shared_ptr<SceneObject> SceneObject::Unlink() {
    auto& siblings = Siblings();
    const auto place = siblings.begin() + SiblingIndex();
    std::shared_ptr<SceneObject> self = std::move(*place);
    siblings.erase(place);
    ++PerGame<Scene>()._structureVersion;
    // By the time the old parent hears of it, the child is out of its list and no longer points to
    // it.
    if (SceneObject* parent = std::exchange(_parent, nullptr)) {
        parent->Notify(&Component::OnChildrenChanged);
    }
    return self;
}

void SceneObject::SetParent(const Ref<SceneObject>& parent, bool keepWorldPose) {
    if (IsDestroyed()) {
        detail::ThrowDeadReference();
    }
    if (parent.Get() == _parent) {
        return;
    }
    // Moving an object below itself would close a loop, and the recursive climbs through _parent
    // would never end.
    if (_templateRoot || (parent && parent->IsWithin(*this))) {
        throw ArgumentException(fmt::format("{} cannot be given that parent", Path()));
    }
    // The world pose must be read while the old parent still applies.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = WorldScale();

    std::shared_ptr<SceneObject> self = Unlink();
    _parent = parent.Get();
    Siblings().push_back(std::move(self));
    // The local pose may be unchanged, but the cached matrix was built from the old parent.
    MarkMoved();
    if (keepWorldPose) {
        // World scale is a product down the chain, so a world scale of 6 under a parent of 2 needs
        // a local scale of 3.
        const Vec3 outer = _parent ? _parent->WorldScale() : Vec3(1);
        SetPosition(position);
        SetRotation(rotation);
        SetLocalScale({Ratio(scale.x, outer.x), Ratio(scale.y, outer.y), Ratio(scale.z, outer.z)});
    }
    // This flag still dates from the old parent: components that were active there hear of the
    // move before Launch works out their new activity.
    if (_activeInHierarchy) {
        ForEachInTree([](SceneObject& object) { object.Notify(&Component::OnParentChanged); });
    }
    Scene::Launch(*this);
}

std::vector<Ref<SceneObject>> SceneObject::Children() const {
    std::vector<Ref<SceneObject>> children;
    children.reserve(_children.size());
    for (const auto& child : _children) {
        children.emplace_back(*child);
    }
    return children;
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = Siblings();
    const auto place = std::ranges::find(siblings, this, &std::shared_ptr<SceneObject>::get);
    // An object destroyed in its own right has been unlinked, so it is missing from the list and
    // ends up here.
    if (place == siblings.end()) {
        detail::ThrowDeadReference();
    }
    return static_cast<int>(place - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    const auto from = siblings.begin() + SiblingIndex();
    // SiblingIndex above has thrown if the object is not listed, so the list holds at least one
    // entry and the range is valid. The maximum int from SetAsLastSibling becomes the last index.
    const auto to = siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) {
        return;
    }
    // The objects in between shift by one and keep their order: moving A to index 2 in [A, B, C,
    // D] gives [B, C, A, D], and moving D to 1 gives [A, D, B, C].
    from < to ? std::rotate(from, from + 1, to + 1) : std::rotate(to, from, from + 1);
    ++PerGame<Scene>()._structureVersion;
    if (_parent) {
        _parent->Notify(&Component::OnChildrenChanged);
    }
}

// An object counts as within itself.
bool SceneObject::IsWithin(const SceneObject& ancestorOrSelf) const {
    return this == &ancestorOrSelf || (_parent && _parent->IsWithin(ancestorOrSelf));
}

Ref<SceneObject> SceneObject::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // Goes level by level, which makes the first match the shallowest.
    for (std::deque<const SceneObject*> open{this}; !open.empty(); open.pop_front()) {
        for (const auto& child : open.front()->_children) {
            if (child->_name == path.substr(0, slash)) {
                if (slash == std::string_view::npos) {
                    return *child;
                }
                // The rest of the path may match at any depth below the child. If this branch
                // lacks it, the search goes on: for "Arm/Hand", a first Arm without a Hand does
                // not hide a second one that has it.
                if (Ref<SceneObject> inner = child->Find(path.substr(slash + 1))) {
                    return inner;
                }
            }
            open.push_back(child.get());
        }
    }
    return {};
}

void SceneObject::ForEachInTree(const std::function<void(SceneObject&)>& visit) {
    visit(*this);
    for (std::size_t i = 0; i < _children.size(); ++i) {
        _children[i]->ForEachInTree(visit);
    }
}

void SceneObject::MarkMoved() {
    // A moved object's descendants are all marked already: none can be read without reading it.
    if (std::exchange(_moved, true)) {
        return;
    }
    // Told once until the matrix is next read, not once per move: a second change before then
    // returns above.
    Notify(&Component::OnTransformChanged);
    for (const auto& child : _children) {
        child->MarkMoved();
    }
}

// Climbs through WorldMatrix as far as the nearest ancestor with a valid cache, refreshing those
// on the way. That upholds the rule in MarkMoved: reading an object leaves no ancestor marked.
const Mat4& SceneObject::UpdateWorldMatrix() const {
    _world = ComposeMatrix(_position, _rotation, _scale);
    if (_parent) {
        _world = _parent->WorldMatrix() * _world;
    }
    _moved = false;
    return _world;
}

void SceneObject::SetLocalPosition(Vec3 position) {
    if (std::exchange(_position, position) != position) {
        MarkMoved();
    }
}

void SceneObject::SetLocalRotation(const Quat& rotation) {
    if (std::exchange(_rotation, rotation) != rotation) {
        MarkMoved();
    }
}

void SceneObject::SetLocalScale(Vec3 scale) {
    if (std::exchange(_scale, scale) != scale) {
        MarkMoved();
    }
}

// Multiplied up the chain on each call and not taken from the matrix, whose axes also contain
// scale.
Quat SceneObject::Rotation() const {
    return _parent ? _parent->Rotation() * _rotation : _rotation;
}

Vec3 SceneObject::WorldScale() const {
    return _parent ? _parent->WorldScale() * _scale : _scale;
}

void SceneObject::SetPosition(Vec3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

// World rotation is the parent's times the local one, so the parent's part is undone from the
// left. The conjugate is the inverse only for unit quaternions.
void SceneObject::SetRotation(const Quat& rotation) {
    SetLocalRotation(_parent ? glm::conjugate(_parent->Rotation()) * rotation : rotation);
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    // The offset is taken first: far down the track, inverting the whole matrix loses centimetres.
    const glm::mat3 axes(WorldMatrix());
    const Vec3 offset = world - Position();
    // With a parent at 10 and scale 2, world 16 gives offset 6 and local 3. A scale of zero on
    // some axis cannot be inverted, so the offset is then returned as it is.
    return glm::determinant(axes) == 0 ? offset : glm::inverse(axes) * offset;
}

Component& SceneObject::Attach(const ComponentType& type, ComponentServices* services) {
    // Checked before anything is added, so a refusal leaves the object as it was. Inside a
    // template the component is made without services.
    if (type.NeedsServices && !services && !IsTemplate()) {
        throw MissingServicesException(fmt::format("{} takes services when it is made, and {} was built without them",
                                                   TypeName(*type.Class), Path()));
    }
    Component& component = *_components.emplace_back(type.Create(services));
    ++PerGame<Scene>()._structureVersion;
    PerGame<Scene>().Identify(component);
    component._object = this;
    component._type = &type;
    // Comes last, when the component already has its id, object and type.
    if (services) {
        services->Made(component);
    }
    return component;
}

bool SceneObject::Send(std::string_view method, const Json& argument) {
    if (method == SetActiveMethod) {
        SetActive(argument.AsBool());
        return true;
    }
    bool answered = false;
    // Works on a list of handles, since a called method may add or destroy components; each is
    // tested just before its turn. An answer from one does not stop the others from being called.
    for (const Ref<Component>& component : GetComponents<Component>()) {
        answered |= component && component->_type->Call(*component, method, &argument);
    }
    return answered;
}

bool SceneObject::Answers(std::string_view method) const {
    return method == SetActiveMethod || std::ranges::any_of(_components, [&](const auto& component) {
               // Send always passes the address of an argument, if only a default one, so the null
               // here sets a question apart from a call.
               return component->_type->Call(*component, method, nullptr);
           });
}

Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, const Ref<SceneObject>& parent,
                             ComponentServices* services) {
    SceneObject& copy = PerGame<Scene>().Copy(*original, parent.Get(), services);
    // Copying is complete by now, so components wake with their fields filled and their references
    // set.
    Scene::Launch(copy);
    return copy;
}

Ref<SceneObject> InstantiateInactive(const Ref<SceneObject>& original, const Ref<SceneObject>& parent,
                                     ComponentServices* services) {
    SceneObject& copy = PerGame<Scene>().Copy(*original, parent.Get(), services);
    // Must precede Launch, which would otherwise wake the copy. Launch is still needed to tell the
    // parent of its new child.
    Scene::MarkActive(copy, false);
    Scene::Launch(copy);
    return copy;
}

void Destroy(const Ref<Destructible>& target) {
    if (target) {
        PerGame<Scene>().DestroyLater(target);
    }
}

void DestroyImmediate(const Ref<Destructible>& target) {
    if (target) {
        PerGame<Scene>().DestroyNow(*target);
    }
}

void Invoke(const WiredCalls& calls) {
    for (const WiredCall& call : calls) {
        // Tested at each call, because an earlier call in the list may have destroyed a later
        // target.
        if (call.Target) {
            call.Target->Send(call.Method, call.Argument);
        }
    }
}

} // namespace kestrel::engine
