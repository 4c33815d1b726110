#include "engine/host/WindowLoop.h"
#include "engine/render/GraphicsPreload.h"
#include "startup/Game.h"
#include "startup/ProvingStart.h"
#include "startup/lastgood/CrashWatch.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

using namespace kestrel;
using startup::EntryPointState;

int main(int argc, char** argv) try {
    WindowLoop::CatchQuitSignals();
    startup::GameOptions options;
    CLI::App command("Kestrel: run, jump and roll through a railway city.\n"
                     "Steer with the arrow keys, WASD or by dragging; Space or a click is a tap.",
                     "kestrel");
    options.Declare(command);
    options.DeclareScenario(command);
    startup::ProvingStart proving;
    proving.Declare(command);
    if (const std::optional<int> exitCode = ParseCommandLine(command, argc, argv)) {
        return *exitCode;
    }
    if (proving.Wanted()) {
        // The test switch that faults the steps of a start is that start's, and not its proof's: a proof that met it
        // would refuse good content.
        ::unsetenv("KESTREL_FAULT");
        return proving.Play(options);
    }

    startup::Game::OpenLibraries(options);
    const GraphicsPreload graphics;
    startup::Game game(options);
    // A crash, or a main thread that stops answering, is noted for the next start, which then takes back what this
    // one played on.
    startup::CrashWatch crashes(PerGame<Application>().DataFolder, true);
    WindowLoop window;
    while (window.RunFrame(game.IsComingUp())) {
        if (game.Entry().State() == EntryPointState::Error) {
            throw Exception("the game could not start: " + game.Entry().Failure());
        }
    }
    crashes.StopWatching();
    game.NotifyQuit();
    return PerGame<Application>().QuitRequested ? PerGame<Application>().ExitStatus : 0;
} catch (const std::exception& error) {
    fmt::print(stderr, "kestrel: {}\n", error.what());
    return 1;
}
