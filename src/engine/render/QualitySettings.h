#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/Signal.h"

#include <string>
#include <vector>

namespace kestrel::engine {

/// What drawing may cost.
class RenderPipeline : public Asset {
public:
    bool SmoothEdges = true; ///< By four samples a pixel.
    /// Without the samples, by a pass over the drawn pixels: nearly as smooth, for a fraction of the cost on a
    /// software rasteriser.
    bool EdgeFilter = false;
    float RenderScale = 1; ///< The scene's share of the screen's width and height; the UI is always sharp.
    bool Shadows = true;
    KESTREL_FIELDS(SmoothEdges, EdgeFilter, RenderScale, Shadows)
};

/// The quality levels "Performance" (0) and "High" (1, the default): `PerGame<QualitySettings>()`.
class QualitySettings {
public:
    QualitySettings();

    [[nodiscard]] const std::vector<std::string>& Names() const { return _names; }
    [[nodiscard]] int Level() const { return _level; }
    /// Clamped to the levels. Makes the level's pipeline current, and is remembered for the next start.
    void SetLevel(int level);
    /// Until a level has been chosen, a device that draws in software starts at Performance, which keeps its frames
    /// short, and any other at High. What is chosen for the device is not remembered, so that the same data on
    /// another machine is fitted to that one.
    void FitDevice(bool software);

    [[nodiscard]] const std::shared_ptr<RenderPipeline>& Pipeline() const { return _pipeline; }
    /// Null goes back to the level's own.
    void SetPipeline(std::shared_ptr<RenderPipeline> pipeline);

private:
    std::vector<std::string> _names;
    std::vector<std::shared_ptr<RenderPipeline>> _pipelines;
    std::shared_ptr<RenderPipeline> _pipeline;
    int _level = 0;
};

/// Whether the device that GL names so draws on the processor.
[[nodiscard]] bool IsSoftwareRenderer(std::string_view renderer);

} // namespace kestrel::engine
