/*
 * Runs the game frame by frame without a window and feeds it scripted input. Gestures, waits and
 * the network switch go through Step, the one place here that runs the game's loop, and it raises
 * BeforeFrame ahead of each frame. Drawing and the autopilot are subscriptions that the driver
 * holds, to the loop's draw phase and to BeforeFrame. The queries read the state that the last
 * frame left.
 */
#include "drive/Driver.h"

#include "drive/autopilot/Autopilot.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/base/FrameLoop.h"
#include "engine/http/HttpClient.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/LoadedCode.h"
#include "net/connection/NetworkConnectionListener.h"
#include "run/flow/GameSystems.h"

namespace kestrel::drive {
namespace {

// The input scripts count y from the bottom: on a screen 1920 high, y 100 becomes 1820.
Vec2 FromBottom(Vec2 place) {
    return {place.x, static_cast<float>(PerGame<Application>().ScreenSize.y) - place.y};
}

/// Sets the recorder as the game's sound output before the game loads a sound.
std::function<void(startup::Game&)> Recording(AudioClip* recording, std::function<void(startup::Game&)> prepare) {
    // Both are captured by value, because the returned function outlives this call. The clip is
    // only pointed to, so its owner must keep it alive.
    return [recording, prepare = std::move(prepare)](startup::Game& game) {
        if (recording != nullptr) {
            PerGame<AudioEngine>().SetOutput(OpenSoundRecorder(*recording));
        }
        if (prepare) {
            prepare(game);
        }
    };
}

} // namespace

// Members are built in their declared order, so the clip exists before the game, which is handed a
// function that points to it.
Driver::Driver(const DriverOptions& options, const std::function<void(startup::Game&)>& prepare)
    : _recording(options.Record.empty() ? nullptr : std::make_unique<AudioClip>()),
      _recordingFile(options.Record),
      _game(options, Recording(_recording.get(), prepare)),
      _withoutServices(options.Services == "none") {
    PerGame<Application>().OpenUrl = [this](const std::string& url) { _opened.push_back(url); };
    if (options.Render) {
        _draw = PerGame<FrameLoop>().On(FramePhase::Draw, [&display = OpenDisplay()] { display.Draw(); });
    } else {
        // A display lets go of the code that loading ran as it opens, and again as it draws the first camera, once
        // the start has loaded home; without one the game does the same at the same moments.
        LoadedCode::LetGoOfAll();
        _codeToLetGoAtHome = true;
    }
}

Driver::~Driver() {
    _game.NotifyQuit();
}

Loudness Driver::TakeLoudness() {
    if (!_recording) {
        throw InvalidOperationException("the driver records no sound without --record");
    }
    // Two samples make a frame, and each call measures from where the last one ended: with 96000
    // samples at the first call and 144000 at the second, frames 0 to 48000, then 48000 to 72000.
    const std::size_t from = std::exchange(_measuredFrames, _recording->Samples.size() / 2);
    return MeasureLoudness(*_recording, from, _measuredFrames);
}

void Driver::SaveRecording() const {
    if (_recording) {
        WriteFile(_recordingFile, _recording->ToWav());
    }
}

Display& Driver::OpenDisplay() {
    if (!_display) {
        _display = Display::OpenOffscreen();
    }
    return *_display;
}

void Driver::Step(int frames) {
    // Once the game has asked to quit, as a test scenario does when it ends, no frame follows.
    while (frames-- > 0 && !PerGame<Application>().QuitRequested) {
        // Time-outs run on the game's clock, which must not outrun a real server.
        if (PerGame<HttpClient>().RequestsInFlight() > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(FrameSeconds));
        }
        BeforeFrame.Raise();
        PerGame<FrameLoop>().RunFrame(FrameSeconds);
        // State reads the entry, so HasEntry has to be asked first. The flag makes this happen
        // once.
        if (_codeToLetGoAtHome && _game.HasEntry() && State() == run::GameState::Home) {
            _codeToLetGoAtHome = false;
            LoadedCode::LetGoOfAll();
        }
    }
}

bool Driver::Until(const std::function<bool()>& done, int maxFrames) {
    // The condition is tested before the first frame and after each one, so a maxFrames of 2 means
    // up to three tests and two frames, and 0 tests once without running. A frame that both meets
    // the condition and asks to quit still counts as success.
    for (; !done(); Step()) {
        if (maxFrames-- <= 0 || PerGame<Application>().QuitRequested) {
            return false;
        }
    }
    return true;
}

bool Driver::Until(std::string_view name, int maxFrames) {
    const std::optional<run::GameState> state = ParseEnum<run::GameState>(name);
    return Until([&] { return state ? State() == *state : Shows(name); }, maxFrames);
}

void Driver::Swipe(SwipeDirection direction) {
    // The script call gives the number of frames that the gesture takes, and Step runs them before
    // returning.
    Step(PerGame<Input>().ScriptSwipe(direction));
}
void Driver::Tap(Vec2 place) {
    Step(PerGame<Input>().ScriptTap(FromBottom(place)));
}
void Driver::Drag(Vec2 from, Vec2 to) {
    Step(PerGame<Input>().ScriptDrag(FromBottom(from), FromBottom(to)));
}
void Driver::Key(std::string_view name) {
    Step(PerGame<Input>().ScriptKey(name));
}
void Driver::Type(std::string_view text) {
    if (!PerGame<Input>().IsTextInputActive()) {
        throw InvalidOperationException("No text field is being edited");
    }
    Step(PerGame<Input>().ScriptText(text));
}
void Driver::Focus(bool focused) {
    PerGame<Application>().SetFocused(focused);
}

bool Driver::SetNetwork(bool on, int maxFrames) {
    auto& listener = PerGame<net::NetworkConnectionListener>();
    // Only the first cut is remembered. A second "off" would store NoConnection, and the next "on"
    // would then report that instead of the status from before the cut.
    if (!on && !_statusBeforeCut) {
        _statusBeforeCut = listener.CurrentNetworkStatus();
    }
    PerGame<HttpClient>().SetConnected(on);
    if (on && _statusBeforeCut) {
        listener.OnReceivedNetworkStatus(*std::exchange(_statusBeforeCut, std::nullopt));
    } else if (!on) {
        listener.OnReceivedNetworkStatus(net::NetworkStatus::NoConnection);
    }
    // Before start-up nothing checks the connection; the first check will find it as it now is.
    if (listener.IsInitialized()) {
        Until([&] { return listener.IsInternetAvailable() == on; }, maxFrames);
    }
    return listener.IsInternetAvailable();
}

void Driver::SetAutopilot(bool on) {
    _autopilot.Reset();
    if (on) {
        _autopilot = BeforeFrame.Subscribe([this, autopilot = Autopilot()]() mutable {
            if (State() == run::GameState::Run) {
                autopilot.Play(Systems().Worlds.Default());
            } else {
                // Outside a run the player is replaced by a new one, so that nothing it remembers
                // reaches the next run.
                autopilot = {};
            }
        });
    }
}

void Driver::Shot(const std::filesystem::path& file) {
    OpenDisplay().Capture().SavePng(file);
}

run::GameSystems& Driver::Systems() const {
    if (run::GameSystems* systems = _game.Entry().Systems()) {
        return *systems;
    }
    throw InvalidOperationException("The game's systems are not running");
}

run::GameState Driver::State() const {
    // The systems can be absent, and None stands for that here, so waiting for a state works
    // during start-up; Systems throws instead.
    const run::GameSystems* systems = _game.Entry().Systems();
    return systems ? systems->States.Current() : run::GameState::None;
}

bool Driver::Shows(std::string_view screen) const {
    return std::ranges::count(ShownScreens(_game.Entry()), screen) > 0;
}

DriverStatus Driver::Status() const {
    std::vector<std::string> errors = PerGame<EngineLog>().ErrorLines();
    // A server that cannot be reached leaves the start without a user as well: the analytics step's line says so.
    const bool withoutUser = std::ranges::any_of(errors, [](const std::string& line) {
        // This takes the last entry of the list, so the analytics step's text must stay last
        // there. Only the end of the line is compared, so whatever precedes the text does not
        // matter.
        return line.ends_with(ErrorsWithoutServices[std::size(ErrorsWithoutServices) - 1].Text);
    });
    if (_withoutServices || withoutUser) {
        std::erase_if(errors, [](const std::string& line) { return IsExpectedWithoutServices(line); });
    }
    return {PerGame<FrameTime>().Frame, _game.Entry().State(), State(), ShownScreens(_game.Entry()), std::move(errors)};
}

std::optional<RiderStatus> Driver::Rider() const {
    const run::GameSystems* systems = _game.Entry().Systems();
    return systems ? RiderStatus::Of(*systems) : std::nullopt;
}

std::vector<VisibleElement> Driver::Elements() const {
    return PerGame<CanvasSystem>().ListVisible();
}

} // namespace kestrel::drive
