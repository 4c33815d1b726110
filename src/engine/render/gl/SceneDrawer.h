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

    void Draw(const Camera& camera, bool shadows, FrameStatistics& statistics);

private:
    void Issue(const RenderQueue::Draw& draw, bool upsideDown);

    GpuResources& _resources;
    std::shared_ptr<GpuObject> _program;
    std::shared_ptr<GpuObject> _perFrame; ///< Its buffers hold the instances and the view's uniforms.
    std::shared_ptr<GpuObject> _stream;
    GLint _surfaceLocation;
    bool _software;
    RenderQueue _queue;
    LookReader _look;
};

} // namespace kestrel::engine
