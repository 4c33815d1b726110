#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/OverlayChanges.h"
#include "engine/render/PictureChanges.h"
#include "engine/render/gl/EdgeFilter.h"
#include "engine/render/gl/OverlayDrawer.h"
#include "engine/render/gl/SceneDrawer.h"

namespace kestrel::engine {

/// Draws a whole frame: the cameras with textures, those of the screen, then the UI.
class FrameDrawer {
public:
    /// Without a window the frame goes into a framebuffer of its own.
    explicit FrameDrawer(bool hasWindow);

    /// A `hurried` frame, as while the game starts, puts a UI over black straight on the screen rather than keep the
    /// UI's frame to draw again only where it changes: the kept frame is copied to the screen, and a software device
    /// makes the programs for that copy first, which takes longer than the start's first picture takes to draw.
    void Draw(glm::ivec2 size, bool hurried = false);
    /// The frame just drawn.
    [[nodiscard]] static Bitmap Read(glm::ivec2 size);

private:
    /// Draws the cameras into `framebuffer`, by way of `detour` when the pipeline wants other samples or another size.
    /// `gathered`: what the first camera sees has just been gathered.
    void DrawCameras(std::span<const Camera* const> cameras, GLuint framebuffer, glm::ivec2 size, GpuCache& detour,
                     bool gathered = false);
    /// What the UI goes over when it is not the world of a camera on the move.
    struct Backdrop {
        const GpuObject* Picture = nullptr; ///< Null for black.
        PixelArea Changed;                  ///< Since the frame before.
    };

    /// Draws the one camera of the screen when it stands still, again only where its picture has changed, into a
    /// picture of its own, given as `backdrop`; or, on the move, straight into `framebuffer`. False, having drawn
    /// nothing, where neither can be done.
    bool DrawStill(std::span<const Camera* const> cameras, GLuint framebuffer, glm::ivec2 size,
                   std::optional<Backdrop>& backdrop);
    /// Made for the first camera, as it is drawn.
    SceneDrawer& Scene();
    void ForgetStill();
    /// Puts the UI over `backdrop` on the screen, `ownScreen` or else the window's: again only where either has changed
    /// since the frame before.
    void Compose(const Backdrop& backdrop, const GpuObject* ownScreen, glm::ivec2 size);

    bool _hasWindow;
    /// Whether the window merges our samples itself, which needs the same format as ours. Until it is known, it is
    /// tried.
    std::optional<bool> _windowMergesSamples;
    GpuResources _resources;
    OverlayDrawer _overlay;
    std::optional<SceneDrawer> _scene; ///< Made for the first camera, so that the first frame need not wait for it.
    std::optional<EdgeFilter> _edges;  ///< Made when a pipeline first asks for it.
    GpuCache _screen;
    GpuCache _screenDetour;
    GpuCache _studioDetour;
    GpuCache _veiled; ///< The world as it was when a veil closed over it, while the veil stays.
    /// While the screen's camera stands still: its smoothed picture, which the next frame draws again only where it
    /// has changed, over the scene that `_screenDetour` still holds.
    GpuCache _kept;
    GpuCache _background;                 ///< Of what stands still in that scene, with its depth.
    const GpuObject* _keptOver = nullptr; ///< The scene's target under `_kept`.
    std::uint64_t _lastLook = 0;
    PictureChanges _changes;
    std::vector<std::uint64_t> _digests;
    /// In a window, the UI over a backdrop as last drawn, while there is one.
    GpuCache _composed;
    std::uint64_t _composedInto = 0;          ///< The serial of what holds that picture: `_composed` or the screen.
    const GpuObject* _composedOver = nullptr; ///< Its backdrop.
    OverlayChanges _overlayChanges;
    std::uint64_t _frames = 0;
    DrawList2D _list;
    FrameStatistics _statistics;
};

} // namespace kestrel::engine
