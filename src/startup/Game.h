#pragma once

#include "engine/base/DateTime.h"
#include "engine/host/Host.h"
#include "startup/Entrypoint.h"

namespace CLI {
class App;
}

namespace kestrel::standins {
struct StandInServices;
}

namespace kestrel::startup {

struct GameOptions : HostOptions {
    /// Frames come at a fixed step from a driver, not from real time. The clocks then follow the frames.
    bool Driven = false;
    /// For the general random source and whatever the game seeds from the clock.
    std::optional<int> Seed;
    /// The wall clock's start, when driven.
    std::optional<DateTime> Clock;
    /// A test scenario to play in place of the game, by its number as the command line gives it, and the file for
    /// its results. A scenario plays on a fresh temporary data folder unless one is given.
    std::optional<std::string> Scenario;
    std::filesystem::path Results;
    /// Composes the debug tools: the debug menu, its overlays and keys.
    bool Debug = false;

    /// Adds --scenario, --results and --debug.
    void DeclareScenario(CLI::App& command);
};

/// The whole game, ready for its first frame. Whoever makes it runs the frames.
class Game {
public:
    /// Throws an Exception whose message is one line for the player. `prepare` runs once the package is mounted and
    /// the built-in services are up, before anything is loaded.
    explicit Game(const GameOptions& options, const std::function<void(Game&)>& prepare = {});
    /// Opens the libraries that making a game with these options opens, for a caller that loads others on a thread
    /// while the game is made: the loader opens one library at a time, so that one opened while the graphics driver
    /// loads would wait for all of it. One that cannot be opened is left for the game to report.
    static void OpenLibraries(const GameOptions& options);
    /// Quits as closing the window does.
    ~Game() { _host.NotifyQuit(); }

    [[nodiscard]] Entrypoint& Entry() const { return *_entry; }
    /// False once the entry point has gone, as a test that composes the game step by step puts it out of the way.
    [[nodiscard]] bool HasEntry() const { return static_cast<bool>(_entry); }
    /// From the first frame until the start-up has ended and the wipe has uncovered home: frames in which the game
    /// works through steps that each wait for a frame, so they need not wait for the screen. For at most the first
    /// 300 frames, so that a start-up that waits for a server or for the player does not spin.
    [[nodiscard]] bool IsComingUp() const;
    /// Null unless the services are built in.
    [[nodiscard]] standins::StandInServices* BuiltinServices() const { return _builtinServices; }
    void NotifyQuit() { _host.NotifyQuit(); }

private:
    /// Deletes its folder when it goes.
    class TemporaryFolder {
    public:
        TemporaryFolder() = default;
        TemporaryFolder(const TemporaryFolder&) = delete;
        TemporaryFolder& operator=(const TemporaryFolder&) = delete;
        ~TemporaryFolder();
        /// Makes a new folder; throws IOException when it cannot.
        const std::filesystem::path& Make();

    private:
        std::filesystem::path _path;
    };

    void ConnectServices(const std::string& services);
    [[nodiscard]] HostOptions WithDataFolder(const GameOptions& options);

    TemporaryFolder _scenarioFolder;
    Host _host;
    standins::StandInServices* _builtinServices = nullptr;
    Ref<Entrypoint> _entry;
};

} // namespace kestrel::startup
