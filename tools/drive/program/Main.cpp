/*
 * Feeds each line of standard input to one driver as a command and prints its answer before
 * reading the next, so a calling program can hold a dialogue with the game. Options are parsed
 * before the driver is built from them. The exit status is the game's own if it asked to quit,
 * otherwise 0, or 1 after an exception.
 */
#include "drive/Commands.h"
#include "startup/lastgood/CrashWatch.h"

#include <CLI/CLI.hpp>

#include <iostream>

using namespace kestrel;

int main(int argc, char** argv) try {
    drive::DriverOptions options;
    CLI::App command("Plays Kestrel without a window: one command per line in, one line of JSON per command out.\n"
                     "Commands: step N, until NAME N, swipe left|right|up|down, tap X Y, drag X1 Y1 X2 Y2, key NAME,\n"
                     "focus on|off, autopilot on|off, ui, shot FILE, loudness, quit",
                     "kestrel-drive");
    options.Declare(command);
    options.DeclareScenario(command);
    command.add_option("--seed", options.Seed, "Seeds all that is random")->type_name("N");
    const auto readClock = [&](const std::string& text) {
        const std::optional<DateTime> time = DateTime::TryParseIso(text);
        if (!time) {
            throw CLI::ValidationError("--clock", "expected a time like 2026-06-01T12:00:00Z");
        }
        // A local time is shifted to UTC; any other kind keeps its digits and is only labelled
        // UTC.
        options.Clock =
            time->Kind() == DateTimeKind::Local ? time->ToUniversalTime() : time->WithKind(DateTimeKind::Utc);
    };
    command
        .add_option_function<std::string>("--clock", readClock, "The wall clock's start; it then follows the frames")
        ->type_name("ISO-TIME");
    command.add_flag("--render", options.Render, "Draws every frame off screen");
    command.add_option("--record", options.Record, "Mixes the sound and writes it to this WAV file at the end")
        ->type_name("FILE")
        ->check([](const std::string& text) { return PathChecks::FileToWrite(text, "recording"); });
    if (const std::optional<int> exitCode = ParseCommandLine(command, argc, argv)) {
        return *exitCode;
    }

    drive::Driver driver(options);
    // The driver's main thread waits for its commands, which is no fault: only a crash is noted.
    const startup::CrashWatch crashes(PerGame<Application>().DataFolder, false);
    drive::Commands commands(driver);
    // HasQuit is tested before getline, so a quit ends the loop without waiting for another line.
    // End of input ends it too.
    for (std::string line; !commands.HasQuit() && std::getline(std::cin, line);) {
        // std::endl flushes, so a caller on a pipe gets this answer before it must send more.
        std::cout << commands.Execute(line).Text() << std::endl;
    }
    driver.SaveRecording();
    const Application& application = PerGame<Application>();
    return application.QuitRequested ? application.ExitStatus : 0;
} catch (const std::exception& error) {
    fmt::print(stderr, "kestrel-drive: {}\n", error.what());
    return 1;
}
