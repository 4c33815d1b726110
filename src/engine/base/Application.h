#pragma once

#include "engine/base/Math.h"
#include "engine/base/Runtime.h"
#include "engine/base/Signal.h"

#include <filesystem>
#include <string>

namespace kestrel::engine {

enum class Platform { Desktop, Android };

/// What the host tells the game about where it runs, and the notices of its life: `PerGame<Application>()`.
struct Application {
    std::string Identifier = "invalid.kestrel.game";
    std::string ProductName = "Kestrel";
    std::string Version = "1.0.0";
    engine::Platform Platform = Platform::Desktop;

    std::filesystem::path DataFolder;    ///< The player's files.
    std::filesystem::path CacheFolder;   ///< What can be fetched again; inside the data folder.
    std::filesystem::path PackageFolder; ///< Read-only.
    /// The window's icon: the address of a PNG among the assets. Without one the window has the system's own.
    std::string Icon = "app/Icon.png";

    glm::ivec2 ScreenSize{540, 960}; ///< Pixels; follows the window.
    int TargetFrameRate = 60;
    /// Frames are driven at a fixed step, so whatever real time would decide must follow the frames instead.
    bool Deterministic = true;
    /// What is written durably reaches the disk before it takes the old file's place. Off for a game whose data folder
    /// is a scratch copy thrown away when it ends, which has no power cut to survive.
    bool DurableWrites = true;
    bool Focused = true;
    bool QuitRequested = false;
    /// The program's exit status once the game has asked to quit by itself.
    int ExitStatus = 0;

    Signal<bool> FocusChanged; ///< True when focus is gained.
    Signal<bool> PauseChanged; ///< True when sent to the background (minimised); never for mere loss of focus.
    Signal<> Quitting;
    /// Hands an address to the system's browser, as one argument and never through a shell. Does nothing without a
    /// window. Call `OpenWebPage`, which lets only web pages through.
    std::function<void(const std::string& url)> OpenUrl = [](const std::string&) {};

    /// Opens an http or https address in the browser; any other address, which might open a local file or a program,
    /// is refused with a warning. Gives whether the address went to the browser.
    bool OpenWebPage(const std::string& url);

    void SetFocused(bool focused) {
        if (std::exchange(Focused, focused) != focused) {
            FocusChanged.Raise(focused);
        }
    }
};

} // namespace kestrel::engine
