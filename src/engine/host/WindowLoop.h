#pragma once

#include "engine/base/Signal.h"

#include <chrono>

namespace kestrel::engine {

class Display;

/// Plays the current game in a window: events in, frames out at an even pace, and sleep in between.
class WindowLoop {
public:
    /// Throws DisplayException.
    WindowLoop();
    ~WindowLoop();

    /// From now on SIGINT and SIGTERM end the loop as closing the window does.
    static void CatchQuitSignals();
    /// Runs one frame; false once the player or the game has asked to quit. A hurried frame does not wait its turn,
    /// and is drawn only when a picture is due; its picture goes up at the end of the first frame that finds it
    /// finished, and at the latest before the next picture is drawn. It puts a UI over black straight on the screen.
    bool RunFrame(bool hurry);
    /// Puts up at once a picture that a hurried frame has drawn and not yet shown, waiting for the device to finish it.
    void ShowPicture();

private:
    using Time = std::chrono::steady_clock;
    void PollEvents();

    std::unique_ptr<Display> _display;
    Subscription _draw;
    Subscription _keyboard;
    Time::time_point _lastFrame = Time::now();
    Time::time_point _nextPicture = _lastFrame;
    bool _pictureDue = true;
    bool _pictureDrawn = false;
    bool _pictureWaiting = false; ///< Drawn, and not yet put up.
    bool _minimized = false;
    bool _soundDue = true;
    bool _hurried = false; ///< The frame under way is one of the start's.
};

} // namespace kestrel::engine
