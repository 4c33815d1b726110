#pragma once

#include "engine/ecs/EcsWorld.h"
#include "engine/tasks/Task.h"
#include "ui/library/UILayouts.h"
#include "ui/library/UIScreen.h"
#include "ui/library/UIViewHandle.h"

// The components of the world named "ui".

namespace kestrel::ui {

struct UILayout {
    int ID = 0;
    std::string Name;
    /// Screen id and screen entity, in order of configuration.
    std::vector<std::pair<int, PackedEntity>> Screens;
};

/// A screen of the layout was activated, deactivated or unloaded since the last refresh.
struct UILayoutChanged {};

struct UILayoutScreen {
    PackedEntity Layout;
    int ID = 0;
    int LayoutID = 0;
    int LayoutWeight = 0; ///< Its index within its layer.
    UIViewHandle View;
    UIScreenReference Reference;
    int Weight = 0; ///< Its height among all screens; heavier covers lighter.
    bool Blockable = false;
};

struct UIScreenLoadCommand {
    engine::Task<Ref<UIScreen>> Task;
};
/// A screen whose load failed stays closed: its template does not change while the game runs, and every later load
/// would fail as this one did.
struct UIScreenLoadFailed {};
struct UIScreenUnloadCommand {};
struct UIScreenActivationCommand {
    std::shared_ptr<const UIActivationContext> Context;
};
struct UIScreenDeactivationCommand {};

/// A loaded screen. Each has `UIScreenInstance<>`; one that derives from `UIScreenOf<T>` has `UIScreenInstance<T>` too.
template <class T = UIScreen>
struct UIScreenInstance {
    Ref<T> Screen;
};

struct UIScreenActive {};
/// These two last from one run of the layout system to the next.
struct UIScreenActivated {};
struct UIScreenDeactivated {};

/// The base of a layout's screen that systems find by its class: `class ScreenMain : public UIScreenOf<ScreenMain>`.
template <class T, class Base = UIScreen>
class UIScreenOf : public Base {
public:
    void AddTypedInstance(EcsWorld& world, Entity entity) override {
        world.Add(entity, UIScreenInstance<T>{static_cast<T*>(this)});
    }
    void RemoveTypedInstance(EcsWorld& world, Entity entity) override { world.Del<UIScreenInstance<T>>(entity); }
};

} // namespace kestrel::ui
