#pragma once

#include "engine/render/RenderQueue.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/GpuResources.h"
#include "engine/render/gl/SceneShader.h"

#include <functional>
#include <optional>

struct XXH3_state_s;

namespace kestrel::engine {

/// Draws what a camera sees into the bound framebuffer.
class SceneDrawer {
public:
    explicit SceneDrawer(GpuResources& resources);

    /// Gathers what `camera` sees, for the next `Draw`. The camera must live until then.
    void Gather(const Camera& camera, bool shadows);
    /// A digest of all that the picture of what was gathered depends on: the same digest, the same picture.
    [[nodiscard]] std::uint64_t Digest() const;
    /// A digest of what the picture depends on beyond the things in it: the camera's view, its light and its clear.
    [[nodiscard]] std::uint64_t LookDigest() const;
    /// One for each of the queue's items, of all that its own pixels depend on but the look.
    void ItemDigests(std::vector<std::uint64_t>& digests) const;
    [[nodiscard]] const RenderQueue& Queue() const { return _queue; }
    /// Whether `Draw` can give a picture its brightness in alpha: the device blends by a second output.
    [[nodiscard]] bool KeepsBrightness() const { return _blendsBySecondOutput; }
    /// Draws what was gathered last into the bound framebuffer. `brightnessInAlpha`, where `KeepsBrightness`: the
    /// picture is for an opaque screen, and its alpha is to carry each pixel's brightness instead, for the pass that
    /// smooths its edges.
    /// `needed`, where given, tells by its index which of the queue's draws to issue; the others are counted as kept.
    /// `clears`: first clears the framebuffer as the camera asks; otherwise draws over what it holds.
    void Draw(FrameStatistics& statistics, bool brightnessInAlpha = false,
              const std::function<bool(std::size_t)>& needed = {}, bool clears = true);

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
    void AddLook(XXH3_state_s* state) const;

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
