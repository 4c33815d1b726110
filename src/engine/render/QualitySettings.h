#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/Signal.h"

#include <string>
#include <vector>

namespace kestrel::engine {

/// What drawing may cost.
class RenderPipeline : public Asset {
public:
    bool SmoothEdges = true;
    float RenderScale = 1; ///< The scene's share of the screen's width and height; the UI is always sharp.
    bool Shadows = true;
    KESTREL_FIELDS(SmoothEdges, RenderScale, Shadows)
};

/// The quality levels "Performance" (0) and "High" (1, the default): `PerGame<QualitySettings>()`.
class QualitySettings {
public:
    QualitySettings();

    [[nodiscard]] const std::vector<std::string>& Names() const { return _names; }
    [[nodiscard]] int Level() const { return _level; }
    /// Clamped to the levels. Makes the level's pipeline current, and is remembered for the next start.
    void SetLevel(int level);

    [[nodiscard]] const std::shared_ptr<RenderPipeline>& Pipeline() const { return _pipeline; }
    /// Null goes back to the level's own.
    void SetPipeline(std::shared_ptr<RenderPipeline> pipeline);

private:
    std::vector<std::string> _names;
    std::vector<std::shared_ptr<RenderPipeline>> _pipelines;
    std::shared_ptr<RenderPipeline> _pipeline;
    int _level = 0;
};

} // namespace kestrel::engine
