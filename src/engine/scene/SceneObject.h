#pragma once

#include "engine/scene/Component.h"

namespace kestrel::engine {

/// A node of the scene: a name, a place relative to its parent, and components that give it behaviour.
/// A plain reference to one is good for the rest of the frame; keep a Ref to hold it for longer.
class SceneObject final : public Destructible {
public:
    /// A new active object.
    static Ref<SceneObject> Create(std::string name, const Ref<SceneObject>& parent = {});

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// "Root/Child/This", for messages.
    [[nodiscard]] std::string Path() const;
    [[nodiscard]] int Layer() const { return _layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    /// Never true inside a template.
    [[nodiscard]] bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Wakes, enables or disables the components below before it returns.
    void SetActive(bool active);
    [[nodiscard]] bool IsTemplate() const;

    /// Null for a root.
    [[nodiscard]] SceneObject* Parent() const { return _parent; }
    void SetParent(const Ref<SceneObject>& parent, bool keepWorldPose = true);
    [[nodiscard]] int ChildCount() const { return static_cast<int>(_children.size()); }
    [[nodiscard]] SceneObject& Child(int index) const { return *_children.at(index); }
    /// A copy, so the loop may add, move or destroy children.
    [[nodiscard]] std::vector<Ref<SceneObject>> Children() const;
    [[nodiscard]] int SiblingIndex() const;
    /// Clamped.
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }
    [[nodiscard]] bool IsWithin(const SceneObject& ancestorOrSelf) const;
    /// The shallowest descendant of that name; "Arm/Hand" looks for the hand below the arm.
    [[nodiscard]] Ref<SceneObject> Find(std::string_view path) const;
    /// This object and all below it, inactive ones too, parents first. `visit` must not change the hierarchy.
    void ForEachInTree(const std::function<void(SceneObject&)>& visit);

    [[nodiscard]] Vec3 LocalPosition() const { return _position; }
    [[nodiscard]] Quat LocalRotation() const { return _rotation; }
    [[nodiscard]] Vec3 LocalScale() const { return _scale; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(const Quat& rotation);
    void SetLocalScale(Vec3 scale);
    [[nodiscard]] Vec3 Position() const { return Vec3(WorldMatrix()[3]); }
    [[nodiscard]] Quat Rotation() const;
    /// The product of the scales along the chain of parents.
    [[nodiscard]] Vec3 WorldScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(const Quat& rotation);
    [[nodiscard]] Vec3 Forward() const { return Rotation() * axis::Forward; }
    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const { return Vec3(WorldMatrix() * Vec4(local, 1)); }
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;
    [[nodiscard]] const Mat4& WorldMatrix() const { return _moved ? UpdateWorldMatrix() : _world; }

    /// On an active object the component wakes at once; `configure` runs before that. A class that takes services
    /// needs `services`, but in a template.
    template <class T>
    Ref<T> AddComponent(const std::function<void(T&)>& configure = {}, ComponentServices* services = nullptr) {
        T& component = static_cast<T&>(Attach(ComponentTypeOf<T>(), services));
        if (configure) {
            configure(component);
        }
        component.SyncState();
        return component;
    }
    /// Adds a component without waking it; for building objects that are not active yet. Throws
    /// MissingServicesException for a class that takes services when none are given, but in a template.
    Component& Attach(const ComponentType& type, ComponentServices* services = nullptr);
    [[nodiscard]] const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }

    /// T is a component class, a base of one, or an interface.
    template <class T>
    [[nodiscard]] Ref<T> GetComponent() const {
        for (const auto& component : _components) {
            if (T* found = Cast<T>(component.get())) {
                return {found, component.get()};
            }
        }
        return {};
    }
    template <class T>
    [[nodiscard]] std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> found;
        CollectOwn(found);
        return found;
    }
    template <class T>
    Ref<T> GetOrAddComponent() {
        const Ref<T> found = GetComponent<T>();
        return found ? found : AddComponent<T>();
    }
    /// This object first, then upwards, active or not.
    template <class T>
    [[nodiscard]] Ref<T> GetComponentInParent() const {
        const Ref<T> found = GetComponent<T>();
        return found || !_parent ? found : _parent->GetComponentInParent<T>();
    }
    /// This object first, whether active or not; then depth first.
    template <class T>
    [[nodiscard]] Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        Ref<T> found = GetComponent<T>();
        for (std::size_t i = 0; !found && i < _children.size(); ++i) {
            if (includeInactive || _children[i]->_activeSelf) {
                found = _children[i]->GetComponentInChildren<T>(includeInactive);
            }
        }
        return found;
    }
    template <class T>
    [[nodiscard]] std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> found;
        CollectTree(found, includeInactive);
        return found;
    }

    /// Calls the method on every component here that lists it (KESTREL_METHODS); false when none does.
    /// The object itself answers to "SetActive".
    bool Send(std::string_view method, const Json& argument = {});
    [[nodiscard]] bool Answers(std::string_view method) const;

private:
    friend class Scene;

    /// The component as a T, or null. Nothing derives from a final class, so for one the types are compared, which
    /// costs a fraction of the cast's walk through the classes.
    template <class T>
    static T* Cast(Component* component) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
        } else {
            return dynamic_cast<T*>(component);
        }
    }
    template <class T>
    void CollectOwn(std::vector<Ref<T>>& found) const {
        for (const auto& component : _components) {
            if (T* match = Cast<T>(component.get())) {
                found.emplace_back(match, component.get());
            }
        }
    }
    template <class T>
    void CollectTree(std::vector<Ref<T>>& found, bool includeInactive) const {
        CollectOwn(found);
        for (const auto& child : _children) {
            if (includeInactive || child->_activeSelf) {
                child->CollectTree(found, includeInactive);
            }
        }
    }

    const Mat4& UpdateWorldMatrix() const;
    void MarkMoved();
    void RefreshActivity();
    void SpreadActivity(std::vector<Component*>& changed);
    void Notify(void (Component::*notice)());
    [[nodiscard]] std::vector<std::shared_ptr<SceneObject>>& Siblings() const;
    std::shared_ptr<SceneObject> Unlink();

    std::string _name;
    SceneObject* _parent = nullptr;
    std::vector<std::shared_ptr<SceneObject>> _children;
    std::vector<std::shared_ptr<Component>> _components;
    Vec3 _position;
    Quat _rotation;
    Vec3 _scale{1};
    mutable Mat4 _world;
    mutable bool _moved = true;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _templateRoot = false;
    bool _dying = false;
};

/// A copy of a template, or of any object, with all below it. References inside the copy point into the copy.
/// It keeps the original's local pose and is active if the original is marked so. `services` build the components
/// whose classes take them; without, such a component makes the copy fail and leave nothing behind.
Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, const Ref<SceneObject>& parent = {},
                             ComponentServices* services = nullptr);
/// As Instantiate, but nothing wakes until the copy is activated.
Ref<SceneObject> InstantiateInactive(const Ref<SceneObject>& original, const Ref<SceneObject>& parent = {},
                                     ComponentServices* services = nullptr);

/// Copies the component's object, and gives the copy's component.
template <std::derived_from<Component> T>
Ref<T> Instantiate(const Ref<T>& original, const Ref<SceneObject>& parent = {}) {
    return Instantiate(original->Object(), parent)->template GetComponent<T>();
}

/// Destroys an object with all below it, or one component, at the end of the frame. Harmless for a dead handle.
void Destroy(const Ref<Destructible>& target);
/// Destroys now. The memory stays until the end of the frame, so a handler may do this to its own object.
void DestroyImmediate(const Ref<Destructible>& target);

/// The asset made of a `Name.template.json` file: an object tree that never wakes and is only copied.
struct Template : Asset {
    Ref<SceneObject> Root;
    /// Refuses a reference that a component binds and the template leaves empty, and what the components refuse.
    void Check() const override;
    /// Throws ContentException, naming the object, the class and the fields, where the template first leaves empty
    /// references that a component binds.
    void RequireBound() const;
};
[[nodiscard]] Ref<SceneObject> LoadTemplate(std::string_view address);

/// A call that a template wires up: {"target": "#Door", "method": "SetActive", "argument": true}.
struct WiredCall {
    Ref<SceneObject> Target;
    std::string Method;
    Json Argument;
    KESTREL_FIELDS(Target, Method, Argument)
};
template <>
struct JsonCodec<WiredCall> {
    static void Read(JsonReader& reader, const Json& json, WiredCall& value);
};
using WiredCalls = std::vector<WiredCall>;
/// Makes the calls in order, skipping destroyed targets.
void Invoke(const WiredCalls& calls);

} // namespace kestrel::engine
