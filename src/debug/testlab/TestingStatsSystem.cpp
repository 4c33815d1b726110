/*
 * Feeds the debug overlay with facts about the test run and the build. Load waits for the screen
 * and hands it the renderers, Run redraws it at intervals of unscaled time, and Destroy unloads
 * it. The screen may be missing after Load, so each of the three checks it before use.
 */
#include "debug/testlab/TestingStatsSystem.h"

#include "core/features/DebugSettings.h"
#include "debug/systems/overlays/DebugStat.h"
#include "ui/library/UIView.h"

#include <boost/describe/enum_to_string.hpp>

namespace kestrel::debug {
std::vector<StatRenderer> TestingStatsSystem::Renderers() const {
    // A label or build detail that was not set shows as the word null instead of an empty value.
    const auto text = [](const std::optional<std::string>& value) { return value.value_or("null"); };
    const auto field = [](std::string_view name, std::string_view value) {
        return StatRenderer{.Render = DebugStat::RenderStaticField(name, value)};
    };
    return {
        field("label", text(_label)),
        field("metrics", boost::describe::enum_to_string(_metrics, "None")),
        {.Render = DebugStat::RenderQualityLevel},
        {.Render = DebugStat::RenderTime},
        field("build.number", text(_build.Number)),
        field("build.branch", text(_build.Branch)),
        field("build.build_environment", text(_build.BuildEnvironment)),
        field("build.client_environment", text(_build.ClientEnvironment)),
    };
}

Task<> TestingStatsSystem::Load(EcsSystems&) {
    _screen = co_await ui::UIViews::Get(ui::Views::Debug)
                  .TryLoad<ScreenTestingStats>(AssetRef{std::string(Template)},
                                               [this](ScreenDebugStats& screen) { screen.Initialize(Renderers()); });
    if (_screen) {
        _screen->SetActive(true);
    }
}

void TestingStatsSystem::Run(EcsSystems& systems) {
    _remaining -= _shared->Time.DeltaUnscaled;
    if (_remaining > 0) {
        return;
    }
    // The overshoot is dropped, so the interval is a minimum: with frames of 30 ms, a redraw comes
    // on every fourth frame, after 120 ms. The countdown begins at 0, so the first frame draws at
    // once.
    _remaining = UpdateInterval;
    if (_screen) {
        _screen->Render(systems.World(), *_shared, _shared->Debug->StatsEnabled);
    }
}

void TestingStatsSystem::Destroy(EcsSystems&) {
    if (_screen) {
        ui::UIViews::Unload(_screen);
    }
}

} // namespace kestrel::debug
