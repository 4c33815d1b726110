#pragma once

#include "engine/assets/Asset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Ref.h"

#include <variant>

/// Lists the methods that clip events, timeline signals and wired calls may name. Each takes nothing, or one value
/// that can be read from content: `KESTREL_METHODS(&Wipe::OnWipedIn, &Wipe::PlaySound)`.
#define KESTREL_METHODS(...)                                                                                           \
    void DescribeMethods(auto& kestrelMethod) {                                                                        \
        KESTREL_VISIT_NAMED(kestrelMethod, __VA_ARGS__);                                                               \
    }

/// Names the listed references that a template may leave empty, as the class does without them:
/// `KESTREL_OPTIONAL(_buttonCancel)`. Every other listed `Ref` is bound to a part of the template, and the cook refuses
/// a template that leaves one empty. A derived class names its base's too.
#define KESTREL_OPTIONAL(...)                                                                                          \
    [[nodiscard]] bool IsOptionalField(const void* kestrelField) const {                                               \
        return ::kestrel::engine::detail::IsOneOf(kestrelField, __VA_ARGS__);                                          \
    }

namespace kestrel::engine {

struct ComponentType;

namespace detail {
template <class... Fields>
[[nodiscard]] bool IsOneOf(const void* field, const Fields&... fields) {
    return ((field == static_cast<const void*>(std::addressof(fields))) || ...);
}
} // namespace detail

/// A field that a clip can animate, or nothing.
using FieldPointer = std::variant<std::monostate, float*, int*, bool*, Vec2*, Vec3*, Vec4*, Color*>;

/// Behaviour or data on a scene object. Include SceneObject.h to use one.
///
///     class Spinner : public Component {
///     public:
///         KESTREL_FIELDS(_speed, _wheel)     // what templates set and copies inherit
///         void Update() override;            // overrides are public
///     private:
///         float _speed = 180;
///         Ref<SceneObject> _wheel;
///     };
///
/// An exception from a callback is logged and the frame goes on.
class Component : public Destructible {
public:
    /// Throws DeadReferenceException once destroyed.
    [[nodiscard]] SceneObject& Object() const {
        if (!_object) {
            detail::ThrowDeadReference();
        }
        return *_object;
    }
    [[nodiscard]] const ComponentType& Type() const { return *_type; }
    /// A template sets it with "enabled": false.
    [[nodiscard]] bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// True from just before OnEnable until just before OnDisable.
    [[nodiscard]] bool IsActiveAndEnabled() const { return _running; }

    /// The listed field at "Blend", "Colors.Top" or "Offset.x". Valid while the component lives.
    /// Whoever writes through it calls OnFieldsChanged afterwards.
    [[nodiscard]] FieldPointer FindField(std::string_view path);
    /// The name of the listed field that refers to `target`; empty when none does.
    [[nodiscard]] std::string_view FieldHolding(const Destructible& target);

    /// Once, when the object first becomes active, whether the component is enabled or not.
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before the first Update or LateUpdate.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    /// Only after an Awake.
    virtual void OnDestroy() {}

    /// The fields were read or copied. Called for templates and inactive objects too, when the whole tree is there.
    virtual void OnFieldsRead() {}
    virtual void OnFieldsChanged() {}
    /// While active and enabled: the world matrix, as it was last read, is out of date. Just take note of it here.
    virtual void OnTransformChanged() {}
    /// While active and enabled: the object or one above it got another parent.
    virtual void OnParentChanged() {}
    /// While active and enabled: a child came, went or changed its index.
    virtual void OnChildrenChanged() {}
    virtual void OnLayerChanged() {}
    /// Called on templates by the cook alone, which reports what this throws against the file.
    virtual void Check() const {}

private:
    friend class Scene;
    friend class SceneObject;
    /// Gives whichever of Awake, OnEnable and OnDisable are due.
    void SyncState();

    SceneObject* _object = nullptr;
    const ComponentType* _type = nullptr;
    int _updateSlot = -1;
    bool _enabled = true;
    bool _awake = false;
    bool _running = false;
    bool _started = false;
    bool _dying = false;
};

} // namespace kestrel::engine

#include "engine/scene/ComponentType.h"
