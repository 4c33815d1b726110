#pragma once

#include "engine/render/RenderQueue.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/GpuResources.h"
#include "engine/render/gl/SceneShader.h"

namespace kestrel::engine {

/// Draws what a camera sees into the bound framebuffer.
class SceneDrawer {
public:
    explicit SceneDrawer(GpuResources& resources);

    /// Gathers what `camera` sees, for the next `Draw`. The camera must live until then.
    void Gather(const Camera& camera, bool shadows);
    /// A digest of all that the picture of what was gathered depends on: the same digest, the same picture.
    [[nodiscard]] std::uint64_t Digest() const;
    /// Draws what was gathered last into the bound framebuffer.
    void Draw(FrameStatistics& statistics);

private:
    void Issue(const RenderQueue::Draw& draw, bool upsideDown);

    struct Program {
        std::shared_ptr<GpuObject> Object;
        GLint SurfaceLocation = -1;
    };

    GpuResources& _resources;
    std::array<Program, SceneShader::Variants> _programs; ///< By `SceneShader::Variant::Index()`.
    std::shared_ptr<GpuObject> _perFrame;                 ///< Its buffers hold the instances and the view's uniforms.
    std::shared_ptr<GpuObject> _stream;
    bool _software;
    RenderQueue _queue;
    LookReader _look;
    ViewUniforms _view{};
    const Camera* _camera = nullptr;
    bool _shadows = false;
};

} // namespace kestrel::engine
