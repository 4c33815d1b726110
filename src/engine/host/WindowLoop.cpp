#include "engine/host/WindowLoop.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Application.h"
#include "engine/base/EngineLog.h"
#include "engine/base/FrameLoop.h"
#include "engine/device/DeviceInfo.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"

#include <SDL.h>

#include <csignal>

namespace kestrel::engine {
namespace {

std::atomic<bool> quitSignalled = false;

/// Read here, and decoded where the display calls it. A missing or unreadable icon costs the window only its picture,
/// and `failure` says why.
std::function<Bitmap()> LoadIcon(const std::string& address, std::string& failure) {
    if (address.empty()) {
        return {};
    }
    try {
        return [bytes = PerGame<Assets>().Files.Bytes(address), &failure] {
            try {
                return Bitmap::DecodePng(bytes);
            } catch (const std::exception& error) {
                failure = error.what();
                return Bitmap();
            }
        };
    } catch (const std::exception& error) {
        failure = error.what();
        return {};
    }
}

void DescribeGraphics(const GraphicsInfo& graphics) {
    DeviceInfo& device = PerGame<DeviceInfo>();
    device.GraphicsName = graphics.Name;
    device.GraphicsApi = graphics.Version;
    device.MaxTextureSize = graphics.MaxTextureSize;
    SDL_GetDisplayDPI(0, &device.ScreenDpi, nullptr, nullptr);
}

} // namespace

void WindowLoop::CatchQuitSignals() {
    for (const int number : {SIGINT, SIGTERM}) {
        std::signal(number, [](int) { quitSignalled = true; });
    }
}

WindowLoop::WindowLoop() {
    Application& application = PerGame<Application>();
    std::string iconFailure;
    _display =
        Display::OpenWindow(application.ProductName, application.ScreenSize, LoadIcon(application.Icon, iconFailure));
    if (!iconFailure.empty()) {
        EngineLog::Warning("host", fmt::format("The window has no icon: {}", iconFailure));
    }
    DescribeGraphics(_display->Graphics());
    PerGame<AudioEngine>().SetListener([] {
        const Camera* camera = Camera::Main();
        return camera ? std::optional(camera->Object().Position()) : std::nullopt;
    });
    application.OpenUrl = [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) {
            EngineLog::Warning("host", SDL_GetError());
        }
    };
    // On a phone this shows and hides the keyboard; on a desktop it lets an input method place its window.
    _keyboard = PerGame<Input>().KeyboardChanged.Subscribe([](bool shown) {
        if (!shown) {
            SDL_StopTextInput();
            return;
        }
        const auto [min, max] = PerGame<Input>().TextInputArea();
        const int height = PerGame<Application>().ScreenSize.y;
        SDL_Rect area{RoundToInt(min.x), height - RoundToInt(max.y), RoundToInt(max.x - min.x),
                      RoundToInt(max.y - min.y)};
        SDL_SetTextInputRect(&area);
        SDL_StartTextInput();
    });
    _draw = PerGame<FrameLoop>().On(FramePhase::Draw, [this] {
        if (_pictureDue && !_minimized) {
            ShowPicture();
            _display->Render(_hurried);
            _pictureDrawn = true;
        }
    });
}

WindowLoop::~WindowLoop() = default;

void WindowLoop::ShowPicture() {
    if (std::exchange(_pictureWaiting, false)) {
        LogFailure([this] { _display->Show(); });
    }
}

void WindowLoop::PollEvents() {
    Application& application = PerGame<Application>();
    for (SDL_Event event; SDL_PollEvent(&event);) {
        application.QuitRequested |= event.type == SDL_QUIT;
        if (event.type != SDL_WINDOWEVENT) {
            PerGame<Input>().HandleEvent(event);
            continue;
        }
        const auto change = event.window.event;
        if (change == SDL_WINDOWEVENT_FOCUS_GAINED || change == SDL_WINDOWEVENT_FOCUS_LOST) {
            application.SetFocused(change == SDL_WINDOWEVENT_FOCUS_GAINED);
        } else if (change == SDL_WINDOWEVENT_MINIMIZED || change == SDL_WINDOWEVENT_RESTORED ||
                   change == SDL_WINDOWEVENT_MAXIMIZED) {
            const bool minimized = change == SDL_WINDOWEVENT_MINIMIZED;
            if (std::exchange(_minimized, minimized) != minimized) {
                application.PauseChanged.Raise(minimized);
            }
        }
    }
    _display->FollowWindowSize();
}

bool WindowLoop::RunFrame(bool hurry) {
    Application& application = PerGame<Application>();
    const auto period =
        std::chrono::duration_cast<Time::duration>(std::chrono::seconds(1)) / std::max(application.TargetFrameRate, 1);
    constexpr std::chrono::milliseconds HurriedPause(1);
    std::this_thread::sleep_until(hurry ? _lastFrame + HurriedPause : _nextPicture);

    // A frame that is on time counts from when it was due, so that the sleep's jitter never shows as uneven motion.
    Time::time_point now = Time::now();
    _pictureDue = now >= _nextPicture;
    if (_pictureDue) {
        now = now - _nextPicture < period / 2 ? std::max(_nextPicture, _lastFrame) : now;
        _nextPicture = now + period;
    }
    LogFailure([this] { PollEvents(); });
    _hurried = hurry;
    PerGame<FrameLoop>().RunFrame(std::chrono::duration<double>(now - std::exchange(_lastFrame, now)).count());
    const bool drawn = std::exchange(_pictureDrawn, false);
    _pictureWaiting |= drawn;
    if (drawn && !hurry) {
        // A picture goes up at the same point of each frame, however long the frame took to make it, so that
        // pictures follow each other as evenly as their moments of play do.
        constexpr double ShownAt = 0.9;
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Time::duration>(period * ShownAt));
    }
    // Putting a picture up waits for the device to finish it. Hurried frames put theirs up once it is finished, or
    // before they draw the next, so that the device fills it while the game works on; but not the first picture,
    // which the player waits for (the sound is not yet on until it is up).
    if (!hurry || _soundDue || _display->IsRendered()) {
        ShowPicture();
    }
    if (std::exchange(_soundDue, false)) {
        // Once the first picture is up: a sound server may take a while to answer, and nothing is heard before the
        // game's sounds are loaded, some frames on.
        LogFailure([] { PerGame<AudioEngine>().SetOutput(OpenSoundDevice()); });
    }
    return !application.QuitRequested && !quitSignalled;
}

} // namespace kestrel::engine
