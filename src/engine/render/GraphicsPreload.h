#pragma once

#include <thread>

namespace kestrel::engine {

/// Loads the graphics driver's libraries on a thread of its own, so that opening the window, which would otherwise
/// load them and spends most of its time doing so, finds them loaded. Made as the program starts, before the game,
/// while whose making they load; waits for its thread when it goes. It loads what opening a window on the display
/// that the environment names loads: the graphics libraries in front of the driver, and, where there is no graphics
/// device and so the drawing is done in software, that driver with its compiler library, the largest of them all. A
/// library that is not there is left out, and leaves the window to fail as it would have. The loader opens one
/// library at a time: what the game opens while it is made is best opened before this starts.
class GraphicsPreload {
public:
    GraphicsPreload();
    ~GraphicsPreload();
    GraphicsPreload(const GraphicsPreload&) = delete;
    GraphicsPreload& operator=(const GraphicsPreload&) = delete;

private:
    std::thread _loading;
};

} // namespace kestrel::engine
