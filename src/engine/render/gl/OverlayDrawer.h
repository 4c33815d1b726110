#pragma once

#include "engine/render/DrawList2D.h"
#include "engine/render/PictureChanges.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/GpuResources.h"

namespace kestrel::engine {

/// Draws the UI's triangles into the bound framebuffer.
class OverlayDrawer {
public:
    explicit OverlayDrawer(GpuResources& resources);

    /// `areas`, where given, are the only parts of the framebuffer that are drawn; every triangle is counted once.
    void Draw(const DrawList2D& list, glm::ivec2 screenSize, FrameStatistics& statistics,
              std::span<const PixelArea> areas = {});

private:
    void UseProgramFor(const DrawState2D& state, glm::ivec2 screenSize, Vec2 uvScale);

    GpuResources& _resources;
    std::shared_ptr<GpuObject> _stream;
    /// Plain, textured, and textured in grey; each is compiled when first needed.
    std::array<std::shared_ptr<GpuObject>, 3> _programs;
};

} // namespace kestrel::engine
