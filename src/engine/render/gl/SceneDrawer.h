#pragma once

#include "engine/render/RenderQueue.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/GpuResources.h"
#include "engine/render/gl/SceneShader.h"

#include <optional>

namespace kestrel::engine {

/// Draws what a camera sees into the bound framebuffer.
class SceneDrawer {
public:
    explicit SceneDrawer(GpuResources& resources);

    /// Gathers what `camera` sees, for the next `Draw`. The camera must live until then.
    void Gather(const Camera& camera, bool shadows);
    /// A digest of all that the picture of what was gathered depends on: the same digest, the same picture.
    [[nodiscard]] std::uint64_t Digest() const;
    /// Whether `Draw` can give a picture its brightness in alpha: the device blends by a second output.
    [[nodiscard]] bool KeepsBrightness() const { return _blendsBySecondOutput; }
    /// Draws what was gathered last into the bound framebuffer. `brightnessInAlpha`, where `KeepsBrightness`: the
    /// picture is for an opaque screen, and its alpha is to carry each pixel's brightness instead, for the pass that
    /// smooths its edges.
    void Draw(FrameStatistics& statistics, bool brightnessInAlpha = false);

private:
    struct Program {
        std::shared_ptr<GpuObject> Object;
        GLint SurfaceLocation = -1;
        GLint BrightnessLocation = -1;
        std::optional<bool> BrightnessInAlpha; ///< As its uniform was last set.
    };

    /// Made when first asked for.
    Program& ProgramFor(SceneShader::Variant variant, bool keepsBrightness);
    /// Makes one of the programs that keep the brightness, if one is still missing: they are made a frame at a time
    /// once pictures carry it, so that neither the first such frame nor the first blend in a run waits for them all.
    void MakeOneThatKeepsBrightness();
    void Issue(const RenderQueue::Draw& draw, bool upsideDown, bool brightnessInAlpha);

    GpuResources& _resources;
    /// By `SceneShader::Variant::Index()`, and then again for what keeps the brightness.
    std::array<Program, 2 * SceneShader::Variants> _programs;
    std::shared_ptr<GpuObject> _perFrame; ///< Its buffers hold the instances and the view's uniforms.
    std::shared_ptr<GpuObject> _stream;
    bool _software;
    bool _blendsBySecondOutput;
    RenderQueue _queue;
    LookReader _look;
    ViewUniforms _view{};
    const Camera* _camera = nullptr;
    bool _shadows = false;
};

} // namespace kestrel::engine
