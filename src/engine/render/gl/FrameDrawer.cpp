#include "engine/render/gl/FrameDrawer.h"

#include "engine/base/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/LoadedCode.h"
#include "engine/render/QualitySettings.h"

#include <bit>

namespace kestrel::engine {
namespace {

/// A texture is never shown wider than the screen, so more pixels than that are wasted.
glm::ivec2 UsefulSize(const RenderTexture& texture, glm::ivec2 screen) {
    const Vec2 size(texture.Width(), texture.Height());
    return glm::max(glm::ivec2(size * std::min(1.0f, static_cast<float>(std::min(screen.x, screen.y)) / size.x)), 1);
}

/// What a studio's picture depends on beyond what its camera sees; never 0, which stands for a texture not yet drawn.
std::uint64_t Combine(std::uint64_t seen, const RenderPipeline& pipeline) {
    const std::uint64_t drawn = (pipeline.SmoothEdges ? 1U : 0U) | (pipeline.EdgeFilter ? 2U : 0U) |
                                static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(pipeline.RenderScale)) << 2U;
    return std::max<std::uint64_t>(seen ^ (drawn * 0x9e3779b97f4a7c15U), 1);
}

void Bind(GLuint framebuffer, glm::ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
}

} // namespace

FrameDrawer::FrameDrawer(bool hasWindow) : _hasWindow(hasWindow), _overlay(_resources) {
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DITHER);
}

void FrameDrawer::Draw(glm::ivec2 size, bool hurried) {
    RenderWorld& world = PerGame<RenderWorld>();
    _statistics = {};
    for (Camera* camera : world.Cameras()) {
        world.BeginCameraRendering.Raise(*camera);
    }
    std::vector<const Camera*> cameras(world.Cameras().begin(), world.Cameras().end());
    std::ranges::sort(cameras, {}, [](const Camera* one) {
        return std::tuple(one->TargetTexture != nullptr, one->Depth, one->InstanceId());
    });
    const std::span studios(
        std::ranges::find_if(cameras, [](const Camera* one) { return one->TargetTexture != nullptr; }), cameras.end());

    // The UI is gathered first: while a curtain of plain colour covers the screen, the world behind it is not drawn,
    // and a picture that it does not show, or shows only under the curtain, is not drawn either.
    _list.Clear();
    world.Overlay.Raise(_list);
    const RenderPipeline& pipeline = *PerGame<QualitySettings>().Pipeline();
    const ClipRect whole{{0, 0}, Vec2(size)};
    const std::uint32_t firstSeen = _list.FirstSeen(whole);
    for (const Camera* const& studio : studios) {
        const RenderTexture& texture = *studio->TargetTexture;
        if (!_list.Shows(texture, firstSeen)) {
            continue;
        }
        GpuObject& target = _resources.TargetOf(texture, UsefulSize(texture, size));
        // A picture that would come out as it stands is kept. Several cameras that share one texture draw it together.
        const bool alone = std::ranges::count(studios, studio->TargetTexture, &Camera::TargetTexture) == 1;
        Scene().Gather(*studio, pipeline.Shadows);
        const std::uint64_t digest = alone ? Combine(_scene->Digest(), pipeline) : 0;
        if (digest != 0 && digest == target.Content) {
            continue;
        }
        DrawCameras({&studio, 1}, target.Framebuffer, target.Size, _studioDetour, true);
        target.Content = digest;
    }
    if (studios.empty()) {
        _studioDetour.Object.reset();
    }
    const GpuObject* ownScreen = _hasWindow ? nullptr : &_resources.Target(_screen, size);
    const GLuint screen = ownScreen ? ownScreen->Framebuffer : 0;
    const std::span<const Camera* const> onScreen(cameras.data(),
                                                  _list.Hides(whole) ? 0 : cameras.size() - studios.size());
    ++_frames;
    std::optional<Backdrop> backdrop;
    if (onScreen.empty() && !hurried) {
        ForgetStill();
        _veiled.Object.reset();
        backdrop = Backdrop{};
    } else if (!onScreen.empty() && _list.Veils(whole)) {
        ForgetStill();
        // Behind a veil the world is barely seen, and what moves there is not missed: it is drawn once, when the veil
        // closes over it, and that picture stands in for it until the veil lifts.
        const GpuObject* kept = _veiled.Object.get();
        const GpuObject& still = _resources.Target(_veiled, size);
        if (&still != kept) {
            DrawCameras(onScreen, still.Framebuffer, size, _screenDetour);
        }
        backdrop = Backdrop{&still, &still != kept ? PixelArea{{0, 0}, size} : PixelArea{}};
    } else {
        _veiled.Object.reset();
        if (!DrawStill(onScreen, screen, size, backdrop)) {
            DrawCameras(onScreen, screen, size, _screenDetour);
        }
    }
    if (backdrop) {
        Compose(*backdrop, ownScreen, size);
    } else {
        _composed.Object.reset();
        _composedOver = nullptr;
        _composedInto = 0;
        _overlay.Draw(_list, size, _statistics);
    }
    _resources.TakeUploads(_statistics);
    world.Statistics = _statistics;
    _resources.DeleteUnused();
}

void FrameDrawer::DrawCameras(std::span<const Camera* const> cameras, GLuint framebuffer, glm::ivec2 size,
                              GpuCache& detour, bool gathered) {
    const RenderPipeline& pipeline = *PerGame<QualitySettings>().Pipeline();
    const int samples = pipeline.SmoothEdges ? 4 : 0;
    const bool filtered = samples == 0 && pipeline.EdgeFilter;
    if (!cameras.empty()) {
        Scene();
    }
    // A screen is opaque, so its alpha is free to carry what the filter reads.
    const bool brightnessInAlpha =
        filtered && !cameras.empty() && !cameras.front()->TargetTexture && _scene->KeepsBrightness();
    const glm::ivec2 drawnSize = samples > 0 ? size : glm::max(glm::ivec2(Vec2(size) * pipeline.RenderScale), 1);
    // A window has no depth buffer of its own: the scene is drawn into one of ours and copied across.
    const bool direct = cameras.empty() || (samples == 0 && !filtered && drawnSize == size && framebuffer != 0);
    const bool mergedByWindow = samples > 0 && framebuffer == 0 && _windowMergesSamples.value_or(true);
    const GpuObject* detoured = direct ? nullptr : &_resources.Target(detour, drawnSize, samples, true, mergedByWindow);
    const GLuint drawn = detoured ? detoured->Framebuffer : framebuffer;
    Bind(drawn, direct ? size : drawnSize);
    if (cameras.empty() || cameras.front()->Clear == CameraClear::Depth) {
        glClearColor(0, 0, 0, brightnessInAlpha || (!cameras.empty() && cameras.front()->TargetTexture) ? 0 : 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    for (const Camera* camera : cameras) {
        if (!std::exchange(gathered, false)) {
            _scene->Gather(*camera, pipeline.Shadows);
        }
        _scene->Draw(_statistics, brightnessInAlpha);
    }
    if (direct) {
        return;
    }
    if (filtered) {
        if (!_edges) {
            _edges.emplace(_resources);
        }
        Bind(framebuffer, size);
        _edges->Draw(detoured->Texture, drawnSize, brightnessInAlpha);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn);
    // Samples can only be merged into a buffer of their own format, which a window's need not be: then they go
    // by way of one of ours.
    if (samples > 0 && framebuffer == 0 && !mergedByWindow) {
        const GLuint merged = _resources.Target(_screen, size, 0, false).Framebuffer;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, merged);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, merged);
    }
    const bool trying = mergedByWindow && !_windowMergesSamples;
    for (int stale = 0; trying && stale < 16 && glGetError() != GL_NO_ERROR; ++stale) {
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, drawnSize.x, drawnSize.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                      drawnSize == size ? GL_NEAREST : GL_LINEAR);
    Bind(framebuffer, size);
    if (trying) {
        _windowMergesSamples = glGetError() == GL_NO_ERROR;
        if (!*_windowMergesSamples) {
            DrawCameras(cameras, framebuffer, size, detour, false);
        }
    }
}

bool FrameDrawer::DrawStill(std::span<const Camera* const> cameras, GLuint framebuffer, glm::ivec2 size,
                            std::optional<Backdrop>& backdrop) {
    const RenderPipeline& pipeline = *PerGame<QualitySettings>().Pipeline();
    // Only the pass that smooths edges draws into a picture of its own that can be kept, at the screen's size.
    const bool filtered = !pipeline.SmoothEdges && pipeline.EdgeFilter &&
                          glm::max(glm::ivec2(Vec2(size) * pipeline.RenderScale), 1) == size;
    if (cameras.size() != 1 || cameras.front()->TargetTexture || !filtered) {
        ForgetStill();
        return false;
    }
    const Camera& camera = *cameras.front();
    Scene().Gather(camera, pipeline.Shadows);
    const bool brightnessInAlpha = _scene->KeepsBrightness();
    const std::uint64_t look = Combine(_scene->LookDigest(), pipeline);
    if (look != std::exchange(_lastLook, look)) {
        // A camera on the move changes every pixel: its picture goes to the screen as it is drawn.
        _kept.Object.reset();
        _background.Object.reset();
        _changes.Forget();
        DrawCameras(cameras, framebuffer, size, _screenDetour, true);
        return true;
    }
    const GpuObject& scene = _resources.Target(_screenDetour, size, 0, true, false);
    const GpuObject* keptBefore = _kept.Object.get();
    const GpuObject& kept = _resources.Target(_kept, size, 0, false);
    const bool sameScene = &scene == std::exchange(_keptOver, &scene);
    if (&kept != keptBefore || !sameScene) {
        _changes.Forget();
    }
    _scene->ItemDigests(_digests);
    const PixelArea whole{{0, 0}, size};
    PixelArea changed = _changes.Compare(_scene->Queue(), _digests, look, size);
    const auto scissor = [](const PixelArea& area) {
        glScissor(area.Min.x, area.Min.y, area.Max.x - area.Min.x, area.Max.y - area.Min.y);
    };
    const auto clear = [&] {
        if (camera.Clear == CameraClear::Depth) {
            glClearColor(0, 0, 0, brightnessInAlpha ? 0 : 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    };
    // What stands still is drawn once into a background of its own, and only the rest over it.
    const PictureChanges::Background background = _changes.SplitDraws();
    if (background == PictureChanges::Background::None) {
        _background.Object.reset();
    }
    const GpuObject* under = nullptr;
    if (background == PictureChanges::Background::Draw) {
        under = &_resources.Target(_background, size);
        Bind(under->Framebuffer, size);
        clear();
        FrameStatistics counted;
        _scene->Draw(counted, brightnessInAlpha, [&](std::size_t draw) { return !_changes.Live(draw); });
        changed = whole;
    } else if (background == PictureChanges::Background::Kept) {
        under = _background.Object.get();
    }
    glEnable(GL_SCISSOR_TEST);
    Bind(scene.Framebuffer, size);
    scissor(changed);
    if (under) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, under->Framebuffer);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
    } else {
        clear();
    }
    // Also counts what it keeps, so that the frame's statistics are those of all in view.
    _scene->Draw(
        _statistics, brightnessInAlpha,
        [&](std::size_t draw) {
            return !changed.Empty() && (!under || _changes.Live(draw)) && _changes.Touches(draw, changed);
        },
        !under);
    if (!changed.Empty()) {
        if (!_edges) {
            _edges.emplace(_resources);
        }
        Bind(kept.Framebuffer, size);
        scissor(changed.Grown(EdgeFilter::Reach, whole));
        _edges->Draw(scene.Texture, size, brightnessInAlpha);
    }
    glDisable(GL_SCISSOR_TEST);
    backdrop = Backdrop{&kept, changed.Grown(EdgeFilter::Reach, whole)};
    return true;
}

void FrameDrawer::Compose(const Backdrop& backdrop, const GpuObject* ownScreen, glm::ivec2 size) {
    const PixelArea whole{{0, 0}, size};
    // A software device finishes a picture before another reads it, and the rest of the frame waits for that. So a
    // window's picture is composed apart and copied across, but a screen of our own keeps what was composed into it.
    if (ownScreen) {
        _composed.Object.reset();
    }
    const GpuObject& composed = ownScreen ? *ownScreen : _resources.Target(_composed, size, 0, false);
    const bool sameTarget = composed.Serial == std::exchange(_composedInto, composed.Serial);
    const bool sameBackdrop = backdrop.Picture == std::exchange(_composedOver, backdrop.Picture);
    if (!sameTarget || !sameBackdrop) {
        _overlayChanges.Forget();
    }
    std::vector<std::uint64_t> pictures;
    for (const DrawList2D::Batch& batch : _list.Batches()) {
        const DrawState2D& state = batch.State;
        const GpuObject* image = state.Image ? _resources.Of(*state.Image) : nullptr;
        // A camera's texture that several cameras draw has no digest of its picture: it counts as changed.
        const std::uint64_t content = !image                                      ? 0
                                      : image->Framebuffer && image->Content == 0 ? _frames
                                                                                  : image->Content + image->Uploads;
        const ClipRect clip = state.Clip.value_or(ClipRect{Vec2(-1), Vec2(-1)});
        const std::array<std::uint64_t, 7> what{image ? image->Serial : 0,
                                                content,
                                                static_cast<std::uint64_t>(state.Mode),
                                                std::bit_cast<std::uint32_t>(clip.Min.x),
                                                std::bit_cast<std::uint32_t>(clip.Min.y),
                                                std::bit_cast<std::uint32_t>(clip.Max.x),
                                                std::bit_cast<std::uint32_t>(clip.Max.y)};
        std::uint64_t digest = 0;
        for (const std::uint64_t part : what) {
            digest = (digest ^ part) * 0x100000001b3U + 0x9e3779b97f4a7c15U;
        }
        pictures.push_back(digest);
    }
    std::vector<PixelArea> areas =
        _overlayChanges.Compare(_list, _list.FirstSeen({{0, 0}, Vec2(size)}), pictures, size);
    areas.push_back(backdrop.Changed);
    // Each area draws all of the UI's triangles again, which costs little beside its pixels.
    constexpr std::size_t MostAreas = 8;
    areas = Gathered(std::move(areas), MostAreas);
    if (!sameTarget || !sameBackdrop) {
        areas = {whole};
    }
    Bind(composed.Framebuffer, size);
    glEnable(GL_SCISSOR_TEST);
    for (const PixelArea& area : areas) {
        glScissor(area.Min.x, area.Min.y, area.Max.x - area.Min.x, area.Max.y - area.Min.y);
        if (backdrop.Picture) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, backdrop.Picture->Framebuffer);
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        } else {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    // With no area the UI is still counted.
    const PixelArea nothing;
    _overlay.Draw(_list, size, _statistics, areas.empty() ? std::span(&nothing, 1) : std::span(areas));
    glDisable(GL_SCISSOR_TEST);
    if (!ownScreen) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, composed.Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    Bind(ownScreen ? ownScreen->Framebuffer : 0, size);
}

SceneDrawer& FrameDrawer::Scene() {
    if (!_scene) {
        // The first camera is drawn once the start has loaded what its screen shows. The code of that loading lies
        // unused from then on, and would stay under the compiler's code that the first scene's compiles map, where
        // the process's memory peaks; what drawing runs is mapped again as it runs.
        LoadedCode::LetGoOfAll();
        _scene.emplace(_resources);
    }
    return *_scene;
}

void FrameDrawer::ForgetStill() {
    _kept.Object.reset();
    _background.Object.reset();
    _keptOver = nullptr;
    _lastLook = 0;
    _changes.Forget();
}

Bitmap FrameDrawer::Read(glm::ivec2 size) {
    Bitmap bitmap(size.x, size.y);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.Pixels.data());
    for (int row = 0; row < size.y / 2; ++row) {
        std::swap_ranges(bitmap.At(0, row), bitmap.At(0, row) + size.x * 4, bitmap.At(0, size.y - 1 - row));
    }
    for (std::size_t alpha = 3; alpha < bitmap.Pixels.size(); alpha += 4) {
        bitmap.Pixels[alpha] = 255;
    }
    return bitmap;
}

} // namespace kestrel::engine
