#include "engine/base/Strings.h"
#include "engine/host/Host.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace kestrel::engine {

void HostOptions::Declare(CLI::App& command) {
    command.set_version_flag("--version", "Kestrel " + Application().Version);
    command.add_option("--data-dir", DataFolder, "Where progress is kept (default: $XDG_DATA_HOME/kestrel)")
        ->type_name("DIR");
    command.add_option("--package", PackageFolder, "The cooked content (default: beside the program)")
        ->type_name("DIR");
    const auto readSize = [this](const std::string& text) {
        constexpr int Smallest = 64;
        constexpr int Largest = 8192;
        const std::vector<std::string> sides = Strings::Split(text, 'x');
        Size = {Strings::TryParseInt(sides.front()).value_or(0), Strings::TryParseInt(sides.back()).value_or(0)};
        if (sides.size() != 2 || std::min(Size.x, Size.y) < Smallest || std::max(Size.x, Size.y) > Largest) {
            throw CLI::ValidationError("--size", fmt::format("expected WxH, each from {} to {}", Smallest, Largest));
        }
    };
    command.add_option_function<std::string>("--size", readSize, "The picture in pixels (default: 540x960)")
        ->type_name("WxH");
    command.add_option("--services", Services, "Who answers for the online services (default: builtin)")
        ->type_name("builtin|builtin-without-date|none|URL");
}

std::optional<int> ParseCommandLine(CLI::App& command, int argc, char** argv) {
    try {
        command.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::Success& done) {
        return command.exit(done);
    } catch (const CLI::Error& error) {
        fmt::print(stderr, "{}: {} (see --help)\n", command.get_name(), error.what());
        return 2;
    }
}

} // namespace kestrel::engine
