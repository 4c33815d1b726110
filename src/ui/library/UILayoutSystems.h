#pragma once

#include "core/ecs/SystemPhases.h"
#include "core/logging/Log.h"
#include "engine/ecs/Ecs.h"
#include "ui/library/UILayoutComponents.h"

namespace kestrel::ui {

/// Carries out the layouts' pending commands, once a frame and in this order: loads, refusals of screens that cannot
/// be loaded, unloads, activations, deactivations. Then it tells the active screens of every layout that changed.
class UILayoutSystem final : public IEcsRunSystem {
public:
    explicit UILayoutSystem(Log logger) : _logger(std::move(logger)) {}
    void Run(EcsSystems& systems) override;

private:
    void FinishLoad(Entity entity);
    /// A screen that cannot be loaded tells whoever asked for it.
    void Refuse(Entity entity);
    void Unload(Entity entity);
    void Activate(Entity entity);
    void Deactivate(Entity entity);
    void Refresh(Entity layout);
    void MarkLayoutChanged(Entity entity);

    Log _logger;
    EcsWorldRef _ui{this, EcsConstants::UIWorldName};
};

/// Holds up a state's load phase until the listed screens are loaded, or have failed to load.
class UILayoutPreloadSystem final : public IEcsLoadSystem {
public:
    UILayoutPreloadSystem(int layout, std::vector<int> screens) : _layout(layout), _screens(std::move(screens)) {}
    Task<> Load(EcsSystems& systems) override;

private:
    int _layout;
    std::vector<int> _screens;
};

/// Unloads a whole layout when its state ends.
class UILayoutUnloadSystem final : public IEcsDestroySystem {
public:
    explicit UILayoutUnloadSystem(int layout) : _layout(layout) {}
    void Destroy(EcsSystems&) override { UILayouts::Get(_layout).UnloadAll(); }

private:
    int _layout;
};

/// Shows a screen when its state begins.
class UILayoutActivateSystem final : public IEcsInitSystem {
public:
    UILayoutActivateSystem(int layout, int screen, std::shared_ptr<const UIActivationContext> context = nullptr)
        : _layout(layout), _screen(screen), _context(std::move(context)) {}
    void Init(EcsSystems&) override { UILayouts::Get(_layout).Show(_screen, _context); }

private:
    int _layout;
    int _screen;
    std::shared_ptr<const UIActivationContext> _context;
};

} // namespace kestrel::ui
