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
    ~EdgeFilter();
    EdgeFilter(const EdgeFilter&) = delete;
    EdgeFilter& operator=(const EdgeFilter&) = delete;

    /// Draws `scene`, a texture of `sceneSize` pixels, filtered over the whole of the bound framebuffer.
    /// `brightnessInAlpha`: the scene was drawn for an opaque screen, with each pixel's brightness in its alpha, which
    /// saves this pass working it out four times a pixel.
    void Draw(GLuint scene, glm::ivec2 sceneSize, bool brightnessInAlpha);

    /// How many pixels away from a pixel of the scene the pass may read for one that it writes.
    static constexpr int Reach = 4;

private:
    struct Program {
        std::shared_ptr<GpuObject> Object;
        GLint TexelLocation = -1;
    };

    std::array<Program, 2> _programs;    ///< With the brightness worked out, and read from alpha.
    std::shared_ptr<GpuObject> _nothing; ///< The three corners come from their numbers, not from a buffer.
    GLuint _nearest = 0; ///< Reads the neighbours of a pixel without filtering, cheaper than a fetch by number.
};

} // namespace kestrel::engine
