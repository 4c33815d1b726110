#pragma once

#include "engine/assets/Asset.h"

namespace kestrel::engine {
class RenderPipeline;
}

namespace kestrel::run {

/// The engine's quality levels by name, and a pipeline that stands in for the current level's for a while.
struct Quality {
    [[nodiscard]] static int LevelFromName(std::string_view name, int fallback);
    [[nodiscard]] static std::string NameFromLevel(int level, std::string_view fallback);
    /// The first of overrides that follow each other remembers what was current; a level chosen meanwhile ends them.
    static void OverrideRenderPipeline(std::shared_ptr<RenderPipeline> pipeline);
    /// Goes back to what was current before the first override, unless a level has been chosen since, whose own
    /// pipeline then stays.
    static void ClearOverrideRenderPipeline();
};

struct QualityConfig : Asset {
    int QualityFPSThreshold = 0; ///< A slower device is switched to the performance level.
    std::string PerformanceModeName;
    std::string QualityName; ///< The only level at which the frame rate is measured.
    float QualityMeasureSeconds = 0;
    KESTREL_FIELDS(QualityFPSThreshold, PerformanceModeName, QualityName, QualityMeasureSeconds)

    [[nodiscard]] int Performance() const { return run::Quality::LevelFromName(PerformanceModeName, 0); }
    [[nodiscard]] int Quality() const { return run::Quality::LevelFromName(QualityName, 0); }
    void Check() const override;
};

} // namespace kestrel::run
