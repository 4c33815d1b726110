/*
 * Runs one measurement per process, chosen by name on the command line, against a folder that must
 * start out empty. Exceptions that reach main end as a message on stderr and exit code 1.
 */
#include "bench/Measurements.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

using namespace kestrel::bench;

int main(int argc, char** argv) try {
    std::string what;
    std::string data;
    std::optional<int> quality;
    std::optional<int> frames;
    std::int64_t launched = 0;
    std::string frameLog;
    CLI::App line("Measures Kestrel. scripts/bench runs every measurement.");
    line.add_option("what", what, "The measurement")
        ->required()
        ->check(CLI::IsMember({"logic", "drawing", "menus", "window", "runs", "services"}));
    line.add_option("data", data, "An empty folder for the player's files")->required()->check(CLI::ExistingDirectory);
    line.add_option("--quality", quality, "The quality level to draw at; by default the one the game picks")
        ->check(CLI::Range(0, 1));
    line.add_option("--frames", frames, "Frames to draw in each district (1800), or of each screen (600)")
        ->check(CLI::PositiveNumber);
    line.add_option("--frame-log", frameLog,
                    "For drawing: a file to receive a line for each frame of the run, with its cost phase by phase "
                    "and what happened in it");
    line.add_option("--launched", launched, "When the process was started, in nanoseconds since 1970");
    // Returns from main by itself on a bad option or a request for help, so neither reaches the
    // catch below.
    CLI11_PARSE(line, argc, argv);

    // The measurements leave files in the folder, so each run of the program needs a fresh one.
    if (!std::filesystem::is_empty(data)) {
        throw std::runtime_error(data + " is not empty");
    }
    using Wall = std::chrono::system_clock;
    if (what == "logic") {
        MeasureLogic(data);
    } else if (what == "drawing") {
        MeasureDrawing(data, quality, frames.value_or(1800), frameLog);
    } else if (what == "menus") {
        MeasureMenus(data, quality, frames.value_or(600));
    } else if (what == "window") {
        // Without a positive launch time the count starts here, which leaves the process's own
        // start out of the launch figures.
        MeasureWindow(data, launched > 0 ? Wall::time_point(std::chrono::nanoseconds(launched)) : Wall::now());
    } else if (what == "runs") {
        MeasureManyRuns(data);
    } else {
        // Only "services" gets this far, because IsMember turns other words away; a name added
        // there needs a branch here too.
        MeasureServices(data);
    }
    return 0;
} catch (const std::exception& error) {
    fmt::print(stderr, "kestrel-bench: {}\n", error.what());
    return 1;
}
