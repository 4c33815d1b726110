#pragma once

#include "engine/base/Exception.h"
#include "engine/base/Math.h"
#include "engine/render/Bitmap.h"

#include <functional>
#include <memory>
#include <string>

namespace kestrel::engine {

/// There is no display, or it offers no OpenGL ES 3. The message is one line for the player.
KESTREL_EXCEPTION(DisplayException, Exception);

struct GraphicsInfo {
    std::string Name;
    std::string Version;
    int MaxTextureSize = 0;
};

/// The window, or a surface without one, with the graphics device that draws the current game's RenderWorld.
/// It can be made at any time during a game, and must go before the game does. One exists at a time.
class Display {
public:
    /// A resizable window of this size, or as much of it as fits the screen; it starts SDL's video and events, which
    /// the host polls. Sets `Application::ScreenSize`. Throws DisplayException.
    /// `icon` gives the window's picture, and is called on a thread of its own while the video starts, which takes
    /// longer; an empty picture, or none, leaves the system's own.
    [[nodiscard]] static std::unique_ptr<Display> OpenWindow(const std::string& title, glm::ivec2 size,
                                                             std::function<Bitmap()> icon = {});
    /// Needs no display, and draws at `Application::ScreenSize`. Throws DisplayException.
    [[nodiscard]] static std::unique_ptr<Display> OpenOffscreen();
    ~Display();

    /// Draws the game as it is now and shows it, without waiting for the screen's refresh.
    void Draw();
    /// The two halves of `Draw`: the picture handed to the device, which finishes it while the caller goes on; and
    /// then on the screen, once it is finished. A `hurried` picture is one of the start's (see `FrameDrawer::Draw`).
    void Render(bool hurried = false);
    void Show();
    /// Whether the device has finished the picture last handed to it, so that showing it would not wait.
    [[nodiscard]] bool IsRendered() const;
    /// Draws the game as it is now and returns the picture.
    [[nodiscard]] Bitmap Capture();
    /// Sets `Application::ScreenSize` from the window; for the host to call before a frame.
    void FollowWindowSize();
    [[nodiscard]] GraphicsInfo Graphics() const;
    /// Whether one is open in the current game, so that what only the eye needs (pictures decoded ahead) is worth
    /// doing.
    [[nodiscard]] static bool IsOpen();

private:
    struct Surface;

    explicit Display(std::unique_ptr<Surface> surface);

    std::unique_ptr<Surface> _surface;
};

} // namespace kestrel::engine
