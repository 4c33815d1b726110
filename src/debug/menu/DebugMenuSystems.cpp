#include "debug/menu/DebugMenuSystems.h"

#include "engine/base/Runtime.h"
#include "engine/base/ScopeExit.h"
#include "engine/input/Input.h"
#include "run/flow/RunEvents.h"
#include "ui/library/UIView.h"

namespace kestrel::debug {
namespace {

/// Nothing, after its one line, where the template cannot be read or holds no such screen: the game goes on without.
template <class Screen>
Ref<Screen> LoadDebugScreen(std::string_view address) {
    ui::UIView& view = ui::UIViews::Get(ui::Views::Debug);
    Ref<SceneObject> pattern;
    try {
        pattern = LoadTemplate(address);
    } catch (const std::exception&) {
        view.ReportFailedLoad(AssetRef{std::string(address)}, std::current_exception());
        return {};
    }
    const Ref<Screen> screen = view.TryLoad<Screen>(pattern);
    if (screen) {
        screen->SetActive(false);
    }
    return screen;
}

} // namespace

Task<> DebugPauseSystem::Load(EcsSystems&) {
    _screen = LoadDebugScreen<ScreenDebugPause>(Template);
    co_return;
}

void DebugPauseSystem::Run(EcsSystems&) {
    const bool offered = DebugMenu::KindFromState(_shared->State.Current) != DebugMenu::Kind::None;
    if (_screen && _screen->Active() != offered) {
        _screen->SetActive(offered);
    }
}

void DebugPauseSystem::Destroy(EcsSystems&) {
    if (_screen) {
        ui::UIViews::Unload(_screen);
    }
}

Task<> DebugMenuSystem::Load(EcsSystems&) {
    _screen = LoadDebugScreen<ScreenDebugMenu>(Template);
    co_return;
}

void DebugMenuSystem::Run(EcsSystems& systems) {
    if (!_screen) {
        return;
    }
    const core::Events& events = _shared->Events;
    if (events.Last<HideDebugMenuEvent>() && _screen->Active()) {
        Hide();
    }
    if (const auto show = events.Last<ShowDebugMenuEvent>(); show && !_screen->Active()) {
        Show(show->Kind, systems);
    }
    // A change that the flow's timelines ask for comes after this system in its frame; it is seen as the new state.
    if ((events.Last<run::StateChangeEvent>() || _shared->State.HasChanged) && _screen->Active()) {
        Hide();
    }
    if (PerGame<Input>().WasKeyPressed(MenuKey)) {
        if (_screen->Active()) {
            Hide();
        } else {
            Show(DebugMenu::KindFromState(_shared->State.Current), systems);
        }
    }
}

void DebugMenuSystem::Destroy(EcsSystems&) {
    if (_screen) {
        ui::UIViews::Unload(_screen);
    }
}

void DebugMenuSystem::Show(DebugMenu::Kind kind, EcsSystems& systems) {
    std::optional<std::vector<ScreenDebugMenu::Tab>> tabs = _tabs ? _tabs(kind, systems) : std::nullopt;
    if (!tabs) {
        return;
    }
    ui::UIViews::Get(ui::Views::Debug).SendToFront(_screen);
    _screen->SetActive(true);
    // A panel that fails to build leaves the menu open with what was built before it, and the game still waits.
    const ScopeExit pause([this] { PauseWhile(_screen->Activated()); });
    _screen->ConfigureTabs(std::move(tabs));
}

void DebugMenuSystem::Hide() {
    _screen->SetActive(false);
}

void DebugMenuSystem::PauseWhile(Task<bool> task) {
    if (_shared->Time.Paused) {
        return;
    }
    _shared->Time.Paused = true;
    PauseUntil(&*_shared, std::move(task), _logger).Forget();
}

Task<> DebugMenuSystem::PauseUntil(run::SharedData* shared, Task<bool> task, Log logger) {
    std::exception_ptr error;
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        logger.Error("Error while pausing for debug menu");
        logger.Exception(error);
        co_return;
    }
    shared->Time.Paused = false;
}

} // namespace kestrel::debug
