#pragma once

#include "core/ecs/SystemPhases.h"
#include "core/logging/Log.h"
#include "debug/menu/DebugMenu.h"
#include "debug/menu/ScreenDebugMenu.h"
#include "debug/menu/ScreenDebugPause.h"
#include "run/flow/SharedData.h"

namespace kestrel::debug {

/// Makes the tabs of a kind of menu; none for `DebugMenu::Kind::None`. The composition provides it, since the tabs'
/// panels take services from every part of the game.
using DebugMenuTabsFactory =
    std::function<std::optional<std::vector<ScreenDebugMenu::Tab>>(DebugMenu::Kind kind, EcsSystems& systems)>;

/// Shows the pause trigger exactly in the states that offer a debug menu.
class DebugPauseSystem final : public IEcsLoadSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    static constexpr std::string_view Template = "ui/screens/DebugPause";

    Task<> Load(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;

    [[nodiscard]] const Ref<ScreenDebugPause>& Screen() const { return _screen; }

private:
    EcsShared<run::SharedData> _shared{this};
    Ref<ScreenDebugPause> _screen;
};

/// Opens the debug menu on F1 or a show request in the home state or a run, and pauses game time while it is open;
/// closes it on F1, its close button, a hide request or a change of state.
class DebugMenuSystem final : public IEcsLoadSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    static constexpr std::string_view Template = "ui/screens/DebugMenu";
    static constexpr std::string_view MenuKey = "F1";

    DebugMenuSystem(DebugMenuTabsFactory tabs, Log logger) : _tabs(std::move(tabs)), _logger(std::move(logger)) {}

    Task<> Load(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;

    [[nodiscard]] const Ref<ScreenDebugMenu>& Screen() const { return _screen; }

private:
    void Show(DebugMenu::Kind kind, EcsSystems& systems);
    void Hide();
    /// Pauses game time until the task ends, unless it was paused already.
    void PauseWhile(Task<bool> task);
    static Task<> PauseUntil(run::SharedData* shared, Task<bool> task, Log logger);

    DebugMenuTabsFactory _tabs;
    Log _logger;
    EcsShared<run::SharedData> _shared{this};
    Ref<ScreenDebugMenu> _screen;
};

} // namespace kestrel::debug
