#include "run/quality/Quality.h"

#include "engine/base/Runtime.h"
#include "engine/render/QualitySettings.h"

namespace kestrel::run {
namespace {

struct OverriddenPipeline {
    std::shared_ptr<RenderPipeline> Default;
};

} // namespace

int Quality::LevelFromName(std::string_view name, int fallback) {
    const std::vector<std::string>& names = PerGame<QualitySettings>().Names();
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? fallback : static_cast<int>(found - names.begin());
}

std::string Quality::NameFromLevel(int level, std::string_view fallback) {
    const std::vector<std::string>& names = PerGame<QualitySettings>().Names();
    return level >= 0 && level < std::ssize(names) ? names[level] : std::string(fallback);
}

void Quality::OverrideRenderPipeline(std::shared_ptr<RenderPipeline> pipeline) {
    if (auto& remembered = PerGame<OverriddenPipeline>().Default; !remembered) {
        remembered = PerGame<QualitySettings>().Pipeline();
    }
    PerGame<QualitySettings>().SetPipeline(std::move(pipeline));
}

void Quality::ClearOverrideRenderPipeline() {
    if (auto remembered = std::exchange(PerGame<OverriddenPipeline>().Default, {})) {
        PerGame<QualitySettings>().SetPipeline(std::move(remembered));
    }
}

void QualityConfig::Check() const {
    for (const std::string& name : {PerformanceModeName, QualityName}) {
        if (run::Quality::LevelFromName(name, -1) < 0) {
            throw ContentException(fmt::format("there is no quality level \"{}\"", name));
        }
    }
}

} // namespace kestrel::run
