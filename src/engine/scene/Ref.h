#pragma once

#include "engine/base/Namespaces.h"

#include <functional>
#include <memory>
#include <typeinfo>

namespace kestrel::engine {

class Component;
class SceneObject;

/// What scene objects and components have in common: an identity, and a moment of destruction that may come before
/// their memory goes.
class Destructible : public std::enable_shared_from_this<Destructible> {
public:
    Destructible() = default;
    Destructible(const Destructible&) = delete;
    Destructible& operator=(const Destructible&) = delete;
    virtual ~Destructible() = default;

    /// For a coroutine to test after a wait.
    [[nodiscard]] bool IsDestroyed() const { return _destroyed; }
    /// Unique within the game.
    [[nodiscard]] int InstanceId() const { return _instanceId; }

private:
    friend class Scene;
    bool _destroyed = false;
    int _instanceId = 0;
};

namespace detail {
[[noreturn]] void ThrowDeadReference();
}

/// A handle on a scene object, a component, or an interface of a component. It owns nothing, tests false once its
/// target is destroyed, and throws DeadReferenceException when it is used then.
///
/// In a template it is written "#Name" (the nearest object of that name), "#Name/Inner", "#" (this object), "#.."
/// (the parent), with ":Type" added to choose among components; anything else is the address of another template.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U* target) : Ref(target, dynamic_cast<Destructible*>(target)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U& target) : Ref(&target) {}
    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Ref(const Ref<U>& other) : Ref(other.Get(), other.Owner()) {}
    Ref(T* target, Destructible* owner) {
        if (target && owner) {
            _target = target;
            _owner = owner;
            _memory = owner->weak_from_this();
        }
    }

    explicit operator bool() const { return !_memory.expired() && !_owner->IsDestroyed(); }
    /// Null once destroyed.
    [[nodiscard]] T* Get() const { return *this ? _target : nullptr; }
    [[nodiscard]] Destructible* Owner() const { return *this ? _owner : nullptr; }
    T* operator->() const {
        if (!*this) {
            detail::ThrowDeadReference();
        }
        return _target;
    }
    T& operator*() const { return *operator->(); }

    /// Empty when the target is no U.
    template <class U>
    [[nodiscard]] Ref<U> As() const {
        return {dynamic_cast<U*>(Owner()), Owner()};
    }
    /// All dead and empty handles are equal.
    bool operator==(const Ref& other) const { return Get() == other.Get(); }

private:
    T* _target = nullptr;
    Destructible* _owner = nullptr;
    std::weak_ptr<Destructible> _memory;
};

} // namespace kestrel::engine
