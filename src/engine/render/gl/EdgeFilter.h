#pragma once

#include "engine/render/gl/GpuResources.h"

#include <memory>

namespace kestrel::engine {

/// Smooths the stairs along the edges of a drawn scene in one pass over its pixels, where four samples a pixel would
/// cost a software rasteriser three times as much. It blends along each edge, so that flat colour stays as sharp as it
/// was drawn. Also scales the scene up to the screen when it was drawn smaller.
class EdgeFilter {
public:
    explicit EdgeFilter(GpuResources& resources);

    /// Draws `scene`, a texture of `sceneSize` pixels, filtered over the whole of the bound framebuffer.
    void Draw(GLuint scene, glm::ivec2 sceneSize);

private:
    std::shared_ptr<GpuObject> _program;
    std::shared_ptr<GpuObject> _nothing; ///< The three corners come from their numbers, not from a buffer.
    GLint _texelLocation;
};

} // namespace kestrel::engine
