#pragma once

#include "engine/base/Exception.h"

#include <typeinfo>

namespace kestrel::engine {

class Component;

/// Whatever gives services to the components whose classes take them when they are made, as their constructor's
/// parameters (`using Dependencies = Needs<...>`). The scene knows no services: the container's side is in core. It
/// hears of every component that it helps to build, so that later ones may ask for earlier ones.
class ComponentServices {
public:
    virtual void Made(Component&) {}

protected:
    ~ComponentServices() = default;
};

/// A component whose class takes services was to be built where none are given, or the pattern that a template holds
/// was used as if it had them.
class MissingServicesException : public InvalidOperationException {
public:
    using InvalidOperationException::InvalidOperationException;
};

namespace detail {
/// `holder` is the type of the empty `ServiceRef`.
[[noreturn]] void ThrowMissingService(const std::type_info& holder);
} // namespace detail

/// A service that a component took when it was made; it never changes. Only the pattern that a template holds, which
/// never wakes and is only copied, is built without one, and using it there throws MissingServicesException.
///
///     explicit LevelLabel(ILevelService& levels) : _levels(levels) {}
///     ServiceRef<ILevelService> _levels;
template <class T>
class ServiceRef {
public:
    /// The pattern's.
    ServiceRef() = default;
    ServiceRef(T& service) : _service(&service) {}

    [[nodiscard]] T& operator*() const { return Get(); }
    [[nodiscard]] T* operator->() const { return &Get(); }

private:
    [[nodiscard]] T& Get() const {
        if (!_service) {
            // Its own type names the service, and is complete even where the service's type is not.
            detail::ThrowMissingService(typeid(ServiceRef));
        }
        return *_service;
    }

    T* _service = nullptr;
};

} // namespace kestrel::engine
