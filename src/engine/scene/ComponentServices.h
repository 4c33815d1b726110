#pragma once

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

} // namespace kestrel::engine
