#include "debug/testlab/TestingStatsSystem.h"

#include "engine/render/QualitySettings.h"
#include "run/quality/Quality.h"
#include "ui/library/UIView.h"

#include <boost/describe/enum_to_string.hpp>

namespace kestrel::debug {
namespace {

std::string Field(std::string_view name, std::string_view value) {
    return fmt::format("{}: <color=#FFFFFF>{}</color>", name, value);
}

} // namespace

Task<> TestingStatsSystem::Load(EcsSystems&) {
    const Ref<ScreenTestingStats> pattern = LoadTemplate(Template)->GetComponent<ScreenTestingStats>();
    if (!pattern) {
        throw ContentException(fmt::format("{} holds no ScreenTestingStats", Template));
    }
    _screen = ui::UIViews::Get(ui::Views::Debug).Load(pattern);
    _screen->Draw(Lines());
    _screen->SetActive(true);
    co_return;
}

void TestingStatsSystem::Run(EcsSystems&) {
    _remaining -= _shared->Time.DeltaUnscaled;
    if (_remaining > 0) {
        return;
    }
    _remaining = UpdateInterval;
    if (_screen) {
        _screen->Draw(Lines());
    }
}

void TestingStatsSystem::Destroy(EcsSystems&) {
    if (_screen) {
        ui::UIViews::Unload(_screen);
    }
}

std::vector<std::string> TestingStatsSystem::Lines() const {
    const auto text = [](const std::optional<std::string>& value) { return value.value_or("null"); };
    return {
        Field("label", text(_label)),
        Field("metrics", boost::describe::enum_to_string(_metrics, "None")),
        Field("quality", run::Quality::NameFromLevel(PerGame<QualitySettings>().Level(), "")),
        Field("time", fmt::format("{:.1f}", _shared->Run.Time)),
        Field("build.number", text(_build.Number)),
        Field("build.branch", text(_build.Branch)),
        Field("build.build_environment", text(_build.BuildEnvironment)),
        Field("build.client_environment", text(_build.ClientEnvironment)),
    };
}

} // namespace kestrel::debug
