#pragma once

#include "engine/base/Runtime.h"
#include "engine/base/Signal.h"

#include <array>
#include <cstdint>

namespace kestrel::engine {

/// The steps of a frame, in order. All but `Draw` are the same with and without a window.
enum class FramePhase {
    Input,
    Loads,   ///< Asynchronous asset loads complete.
    Tasks,   ///< Waiting coroutines resume.
    Pointer, ///< The UI hands out presses and clicks.
    Update,  ///< Behaviours' Start and Update, the game's systems among them.
    Animation,
    Timeline,
    LateUpdate,
    Cameras,
    Particles,
    Layout,
    Audio,
    Draw,
    EndOfFrame, ///< The game's state switch.
    Destroy,    ///< Objects destroyed during the frame go.
};

/// The frame's clock, in seconds: `PerGame<FrameTime>()`.
struct FrameTime {
    /// A longer frame counts as this long for the game, so that a hitch never skips a stretch of track.
    static constexpr float MaxDelta = 0.25f;

    float Scale = 1; ///< Set in one frame, it governs the next.
    float Delta = 0; ///< Scaled and clamped; exactly 0 at scale 0.
    float UnscaledDelta = 0;
    double Total = 0;         ///< The sum of `Delta`.
    double UnscaledTotal = 0; ///< Real time since the start.
    std::int64_t Frame = 0;   ///< 1 during the first frame.
};

/// Runs the phases of a frame. Each engine module hooks itself in when it is first used.
class FrameLoop {
public:
    /// An exception from the listener is logged and the frame goes on.
    Subscription On(FramePhase phase, std::function<void()> listener);
    void RunFrame(double elapsedSeconds);

private:
    std::array<Signal<>, static_cast<int>(FramePhase::Destroy) + 1> _phases;
};

} // namespace kestrel::engine
