#include "run/quality/Quality.h"

#include "engine/base/Runtime.h"
#include "engine/base/Strings.h"
#include "engine/render/QualitySettings.h"

namespace kestrel::run {
namespace {

struct OverriddenPipeline {
    std::shared_ptr<RenderPipeline> Default;
    std::shared_ptr<RenderPipeline> Override; ///< As it was made current; null while there is no override.

    /// A level chosen since the override has put its own pipeline in force, which ended the override.
    [[nodiscard]] bool IsActive() const { return Override && PerGame<QualitySettings>().Pipeline() == Override; }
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
    QualitySettings& quality = PerGame<QualitySettings>();
    OverriddenPipeline& overridden = PerGame<OverriddenPipeline>();
    if (!overridden.IsActive()) {
        overridden.Default = quality.Pipeline();
    }
    quality.SetPipeline(std::move(pipeline));
    overridden.Override = quality.Pipeline();
}

void Quality::ClearOverrideRenderPipeline() {
    OverriddenPipeline& overridden = PerGame<OverriddenPipeline>();
    // After a change of level the level's own pipeline is in force already, and what was remembered is stale.
    if (overridden.IsActive()) {
        PerGame<QualitySettings>().SetPipeline(overridden.Default);
    }
    overridden = {};
}

void QualityConfig::Check() const {
    for (const std::string& name : {PerformanceModeName, QualityName}) {
        if (run::Quality::LevelFromName(name, -1) < 0) {
            throw ContentException(fmt::format("there is no quality level {}", Strings::Quote(name)));
        }
    }
}

} // namespace kestrel::run
