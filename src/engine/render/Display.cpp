#include "engine/render/Display.h"

#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "engine/render/LoadedCode.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/FrameDrawer.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

namespace kestrel::engine {
namespace {

/// Per game, as one display at a time draws the current game.
struct OpenDisplay {
    bool Open = false;
};

[[noreturn]] void Fail(std::string_view what) {
    throw DisplayException(fmt::format("{}: {}", what, SDL_GetError()));
}

glm::ivec2 FittedToScreen(glm::ivec2 size) {
    constexpr int TitleBar = 48;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || (size.x <= usable.w && size.y <= usable.h)) {
        return size;
    }
    const Vec2 room = Vec2(usable.w, usable.h - TitleBar) / Vec2(size);
    return glm::max(glm::ivec2(Vec2(size) * std::min(room.x, room.y)), 1);
}

/// A software renderer fills pictures on a few threads rather than one for each core: each thread is woken for every
/// portion of every frame, on the thread that draws, and beyond a few that costs more than it brings. A window's sixty
/// pictures a second need four; pictures drawn as fast as they can be, off screen, gain up to eight. A count that the
/// player has set stands.
void LimitFillThreads(unsigned most) {
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, most);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

/// Opening a window's input method on X11 compiles the table of compose sequences, by which dead keys type accents,
/// and that costs the start more than any other part of opening the window. libX11 keeps the compiled table in the
/// folder that XCOMPOSECACHE names, and reads it there while the table is unchanged: one in the game's cache, for as
/// long as the environment names none of its own. libX11 takes no folder that others may write to, and as root uses
/// only the system's.
void CacheComposeTable() {
    // What this process set for an earlier game is replaced, as that game's folder may be gone.
    static std::string set;
    const char* chosen = std::getenv("XCOMPOSECACHE");
    const std::filesystem::path& cache = PerGame<Application>().CacheFolder;
    if ((chosen && chosen != set) || cache.empty()) {
        return;
    }
    const std::filesystem::path folder = cache / "compose";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    if (!error) {
        set = folder.string();
        setenv("XCOMPOSECACHE", set.c_str(), 1);
    }
}

} // namespace

struct Display::Surface {
    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    ~Surface() {
        if (Drawn) {
            glDeleteSync(Drawn);
        }
        Drawer.reset();
        if (Context) {
            SDL_GL_DeleteContext(Context);
        }
        if (Window) {
            SDL_DestroyWindow(Window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static std::unique_ptr<Surface> Start(bool hasWindow) {
        // The host has its own handlers.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!hasWindow) {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        } else if (!std::getenv("WAYLAND_DISPLAY")) {
            // Asked in vain, Wayland's library writes a complaint of its own.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
            // The context comes through EGL, as on Wayland and off screen: through GLX, SDL first makes a context of
            // its own and throws it away, only to read the names of the extensions, which costs a software device
            // as much as the window's own context.
            SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Fail("No display");
        }
        auto surface = std::make_unique<Surface>();
        surface->HasWindow = hasWindow;
        // Left to itself SDL falls back to a driver that shows nothing.
        const std::string_view driver = SDL_GetCurrentVideoDriver();
        if (hasWindow && (driver == "offscreen" || driver == "dummy") && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
            throw DisplayException("No display: neither X11 nor Wayland answers");
        }
        return surface;
    }

    void Open(const std::string& title, glm::ivec2 size, Uint32 flags, const Bitmap& icon = {}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
            SDL_GL_SetAttribute(channel, 8);
        }
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        // Made hidden and shown once it has its icon, so that nothing sees the window without it.
        Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                  flags | SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (Window && icon.Width > 0 && icon.Height > 0) {
            // SDL copies the pixels, so the picture only has to last this call.
            SDL_Surface* picture =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.Pixels.data()), icon.Width,
                                                   icon.Height, 32, icon.Width * 4, SDL_PIXELFORMAT_RGBA32);
            if (picture) {
                SDL_SetWindowIcon(Window, picture);
                SDL_FreeSurface(picture);
            }
        }
        if (Window && (flags & SDL_WINDOW_HIDDEN) == 0) {
            SDL_ShowWindow(Window);
        }
        Context = Window ? SDL_GL_CreateContext(Window) : nullptr;
        if (!Context) {
            Fail("No OpenGL ES 3");
        }
        SDL_GL_SetSwapInterval(0);
        PerGame<QualitySettings>().FitDevice(
            IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
        Drawer.emplace(HasWindow);
        // By now what the start loads is loaded, and opening the context and making the drawer's programs ran much
        // of the compiler.
        LoadedCode::LetGoOfAll();
    }

    bool HasWindow = false;
    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
    std::optional<FrameDrawer> Drawer;
    GLsync Drawn = nullptr; ///< Passed once the device has finished the picture last handed to it.
    int Rendered = 0;
};

Display::Display(std::unique_ptr<Surface> surface) : _surface(std::move(surface)) {
    PerGame<OpenDisplay>().Open = true;
}

Display::~Display() {
    PerGame<OpenDisplay>().Open = false;
}

bool Display::IsOpen() {
    return PerGame<OpenDisplay>().Open;
}

std::unique_ptr<Display> Display::OpenWindow(const std::string& title, glm::ivec2 size, std::function<Bitmap()> icon) {
    constexpr unsigned WindowFillThreads = 4;
    LimitFillThreads(WindowFillThreads);
    CacheComposeTable();
    std::future<Bitmap> picture;
    if (icon) {
        picture = std::async(std::launch::async, std::move(icon));
    }
    auto surface = Surface::Start(true);
    surface->Open(title, FittedToScreen(size), SDL_WINDOW_RESIZABLE, picture.valid() ? picture.get() : Bitmap());
    std::unique_ptr<Display> display(new Display(std::move(surface)));
    display->FollowWindowSize();
    return display;
}

std::unique_ptr<Display> Display::OpenOffscreen() {
    constexpr unsigned OffscreenFillThreads = 8;
    LimitFillThreads(OffscreenFillThreads);
    auto surface = Surface::Start(false);
    surface->Open("", {1, 1}, SDL_WINDOW_HIDDEN);
    return std::unique_ptr<Display>(new Display(std::move(surface)));
}

void Display::Draw() {
    Render();
    Show();
}

void Display::Render(bool hurried) {
    // Real time, not the game's: it decides only what memory the process holds.
    const auto started = std::chrono::steady_clock::now();
    _surface->Drawer->Draw(PerGame<Application>().ScreenSize, hurried);
    const auto drawing = std::chrono::steady_clock::now() - started;
    // Not waited for: the device fills the picture while the game goes on with the next frame, and showing it, or
    // reading it back, waits for the rest.
    if (_surface->Drawn) {
        glDeleteSync(_surface->Drawn);
    }
    _surface->Drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    // A software renderer compiles a shader the first time that it draws with a state, which makes that drawing slow,
    // so compiles come in bursts as screens change, and between them its compiler's code lies unused. Letting go of it
    // takes some 0.15 ms.
    constexpr int FramesBetweenLettingGo = 30;
    constexpr auto SlowDrawing = std::chrono::milliseconds(25);
    if (++_surface->Rendered % FramesBetweenLettingGo == 0 || drawing > SlowDrawing) {
        LoadedCode::LetGoOfCompiler();
    }
}

bool Display::IsRendered() const {
    if (!_surface->Drawn) {
        return true;
    }
    const GLenum status = glClientWaitSync(_surface->Drawn, 0, 0);
    return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED || status == GL_WAIT_FAILED;
}

void Display::Show() {
    if (_surface->HasWindow) {
        SDL_GL_SwapWindow(_surface->Window);
    }
}

Bitmap Display::Capture() {
    const glm::ivec2 size = PerGame<Application>().ScreenSize;
    _surface->Drawer->Draw(size);
    return FrameDrawer::Read(size);
}

void Display::FollowWindowSize() {
    if (_surface->HasWindow) {
        glm::ivec2 size;
        SDL_GL_GetDrawableSize(_surface->Window, &size.x, &size.y);
        PerGame<Application>().ScreenSize = glm::max(size, 1);
    }
}

GraphicsInfo Display::Graphics() const {
    GraphicsInfo info{reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                      reinterpret_cast<const char*>(glGetString(GL_VERSION))};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &info.MaxTextureSize);
    return info;
}

} // namespace kestrel::engine
