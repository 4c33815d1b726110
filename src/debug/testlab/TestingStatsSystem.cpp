#include "debug/testlab/TestingStatsSystem.h"

#include "core/features/DebugSettings.h"
#include "engine/render/QualitySettings.h"
#include "run/quality/Quality.h"
#include "ui/library/UIView.h"

#include <boost/describe/enum_to_string.hpp>

namespace kestrel::debug {
namespace {

std::string Field(std::string_view name, std::string_view value) {
    return fmt::format("{}: <color=#FFFFFF>{}</color>", name, value);
}

StatRenderer Static(std::string text) {
    return {.Render = [text = std::move(text)](EcsWorld&, const run::SharedData&, std::string& out) { out += text; }};
}

} // namespace

std::vector<StatRenderer> TestingStatsSystem::Renderers() const {
    const auto text = [](const std::optional<std::string>& value) { return value.value_or("null"); };
    return {
        Static(Field("label", text(_label))),
        Static(Field("metrics", boost::describe::enum_to_string(_metrics, "None"))),
        {.Render =
             [](EcsWorld&, const run::SharedData&, std::string& out) {
                 out += Field("quality", run::Quality::NameFromLevel(PerGame<QualitySettings>().Level(), ""));
             }},
        {.Render = [](EcsWorld&, const run::SharedData& shared,
                      std::string& out) { out += Field("time", fmt::format("{:.1f}", shared.Run.Time)); }},
        Static(Field("build.number", text(_build.Number))),
        Static(Field("build.branch", text(_build.Branch))),
        Static(Field("build.build_environment", text(_build.BuildEnvironment))),
        Static(Field("build.client_environment", text(_build.ClientEnvironment))),
    };
}

Task<> TestingStatsSystem::Load(EcsSystems&) {
    _screen = co_await ui::UIViews::Get(ui::Views::Debug)
                  .Load<ScreenDebugStats>(AssetRef{std::string(Template)},
                                          [this](ScreenDebugStats& screen) { screen.Initialize(Renderers()); });
    _screen->SetActive(true);
}

void TestingStatsSystem::Run(EcsSystems& systems) {
    _remaining -= _shared->Time.DeltaUnscaled;
    if (_remaining > 0) {
        return;
    }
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
