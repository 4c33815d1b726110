/*
 * Keeps one current pipeline, either the stored level's own or one handed in from outside. Setting
 * a level drops such a replacement, and FitDevice acts only while no level is stored.
 */
#include "engine/render/QualitySettings.h"

#include "engine/base/Runtime.h"
#include "engine/device/Preferences.h"

namespace kestrel::engine {
namespace {

constexpr std::string_view LevelKey = "QualityLevel";

} // namespace

QualitySettings::QualitySettings()
    : _names{"Performance", "High"},
      _pipelines{std::make_shared<RenderPipeline>(), std::make_shared<RenderPipeline>()},
      _level(std::clamp(PerGame<Preferences>().GetInt(LevelKey, 1), 0, 1)) {
    // Level 0 swaps the samples for the filter pass; level 1 keeps the pipeline's defaults.
    _pipelines[0]->SmoothEdges = false;
    _pipelines[0]->EdgeFilter = true;
    SetPipeline(nullptr);
}

void QualitySettings::SetLevel(int level) {
    // With two names 5 becomes 1 and -3 becomes 0, and it is this clamped value that is stored.
    _level = std::clamp(level, 0, static_cast<int>(_names.size()) - 1);
    PerGame<Preferences>().SetInt(LevelKey, _level);
    SetPipeline(nullptr);
}

void QualitySettings::FitDevice(bool software) {
    // A choice of another kind is none.
    if (!PerGame<Preferences>().FindInt(LevelKey)) {
        _level = software ? 0 : 1;
        SetPipeline(nullptr);
    }
}

void QualitySettings::SetPipeline(std::shared_ptr<RenderPipeline> pipeline) {
    _pipeline = pipeline ? std::move(pipeline) : _pipelines[static_cast<std::size_t>(_level)];
}

bool IsSoftwareRenderer(std::string_view renderer) {
    return renderer.starts_with("llvmpipe") || renderer.starts_with("softpipe") ||
           renderer.find("Software Rasterizer") != std::string_view::npos;
}

} // namespace kestrel::engine
