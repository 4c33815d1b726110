#pragma once

#include "drive/DriverStatus.h"
#include "engine/audio/Loudness.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/input/Touch.h"
#include "net/connection/INetworkService.h"
#include "startup/Game.h"

namespace kestrel::engine {
class Display;
}

namespace kestrel::drive {

struct DriverOptions : startup::GameOptions {
    DriverOptions() { Driven = true; }

    /// Draws every frame off screen. Without it no graphics are started before the first shot.
    bool Render = false;
    /// Mixes the sound as a sound card would, and writes it here as WAV at the end. Empty for silence.
    std::filesystem::path Record;
};

/// The whole real game without a window, as fast as it can go, steered only through its input.
/// Places are in pixels from the top left. Gestures run the few frames that they take.
class Driver {
public:
    explicit Driver(const DriverOptions& options, const std::function<void(startup::Game&)>& prepare = {});
    ~Driver();

    double FrameSeconds = 1.0 / 60;
    /// For a player that watches the game and feeds it input.
    Signal<> BeforeFrame;

    void Step(int frames = 1);
    /// Runs until `done` holds, for at most `maxFrames`; gives whether it does.
    bool Until(const std::function<bool()>& done, int maxFrames);
    /// Until the game state or a shown screen has this name.
    bool Until(std::string_view name, int maxFrames);
    void Swipe(SwipeDirection direction);
    void Tap(Vec2 place);
    void Drag(Vec2 from, Vec2 to);
    /// By its SDL name; throws ArgumentException for another.
    void Key(std::string_view name);
    /// Types into the text field that is being edited; throws InvalidOperationException when none is.
    void Type(std::string_view text);
    void Focus(bool focused);
    /// The device gains or loses its connection, as a phone's radio does: requests fail at once while it is off, and
    /// the game is told of the change as a phone tells it. Runs until the game has noticed, for at most `maxFrames`;
    /// gives whether the game is online then.
    bool SetNetwork(bool on, int maxFrames);
    /// While it is on, it plays every run.
    void SetAutopilot(bool on);
    void Shot(const std::filesystem::path& file);
    /// The addresses that the game has handed to the browser since the last call.
    [[nodiscard]] std::vector<std::string> TakeOpened() { return std::exchange(_opened, {}); }
    /// Of the sound mixed since the last call. Throws InvalidOperationException unless the driver records.
    [[nodiscard]] Loudness TakeLoudness();
    /// Writes what was mixed to the file of `Record`, when there is one.
    void SaveRecording() const;

    [[nodiscard]] DriverStatus Status() const;
    [[nodiscard]] std::optional<RiderStatus> Rider() const;
    [[nodiscard]] run::GameState State() const;
    [[nodiscard]] bool Shows(std::string_view screen) const;
    [[nodiscard]] std::vector<VisibleElement> Elements() const;
    [[nodiscard]] bool Renders() const { return static_cast<bool>(_draw); }
    [[nodiscard]] startup::Game& Game() { return _game; }
    /// Throws until the start-up has ended.
    [[nodiscard]] run::GameSystems& Systems() const;

private:
    Display& OpenDisplay();

    /// Outlives the game, whose sound output writes into it.
    std::unique_ptr<AudioClip> _recording;
    std::size_t _measuredFrames = 0;
    std::filesystem::path _recordingFile;
    startup::Game _game;
    bool
        _withoutServices; ///< Whether the errors that every start without a user logs are left out of `Status` at once.
    std::unique_ptr<Display> _display;
    Subscription _draw;
    bool _codeToLetGoAtHome = false; ///< Without a display, until home has first come up.
    Subscription _autopilot;
    std::vector<std::string> _opened;
    std::optional<net::NetworkStatus> _statusBeforeCut; ///< What the device reported before `network off`.
};

} // namespace kestrel::drive
