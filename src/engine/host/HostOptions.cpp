/*
 * Binds command line options to the members of HostOptions and refuses values that cannot serve
 * while they are parsed. A check answers with its complaint, and an empty text lets the value
 * pass; ParseCommandLine prints the complaint and turns it into an exit code. The checks of the
 * data folder and of a file to write try the real operation and then undo it. Declare leaves
 * references to the struct in the command, so the struct must neither move nor die before parsing
 * is over.
 */
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/host/Host.h"
#include "engine/http/ServicesAddress.h"

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestrel::engine {

void HostOptions::Declare(CLI::App& command) {
    command.set_version_flag("--version", "Kestrel " + Application().Version);
    command.add_option("--data-dir", DataFolder, "Where progress is kept (default: $XDG_DATA_HOME/kestrel)")
        ->type_name("DIR")
        ->check([](const std::string& text) { return PathChecks::DataFolder(text); });
    command.add_option("--package", PackageFolder, "The cooked content (default: beside the program)")
        ->type_name("DIR")
        ->check([](const std::string& text) { return PathChecks::Package(text); });
    const auto readSize = [this](const std::string& text) {
        constexpr int Smallest = 64;
        constexpr int Largest = 8192;
        const std::vector<std::string> sides = Strings::Split(text, 'x');
        // Written before the test below, which reads it back. A side that is not a number becomes
        // 0 and so falls under the smallest: 540x960 gives 540 and 960, while 540xabc gives 540
        // and 0 and is refused. A lone 540 is both front and back, so only the count of sides
        // catches it.
        Size = {Strings::TryParseInt(sides.front()).value_or(0), Strings::TryParseInt(sides.back()).value_or(0)};
        if (sides.size() != 2 || std::min(Size.x, Size.y) < Smallest || std::max(Size.x, Size.y) > Largest) {
            throw CLI::ValidationError("--size", fmt::format("expected WxH, each from {} to {}", Smallest, Largest));
        }
    };
    command.add_option_function<std::string>("--size", readSize, "The picture in pixels (default: 540x960)")
        ->type_name("WxH");
    command.add_option("--services", Services, "Who answers for the online services (default: builtin)")
        ->type_name("builtin|builtin-without-date|none|URL")
        ->check([](const std::string& text) -> std::string {
            if (text == "builtin" || text == "builtin-without-date" || text == "none") {
                return {};
            }
            // Holds either the parsed address or the reason it is none, so a null fault below
            // means that the address serves.
            const std::variant<Uri, std::string> server = ParseServicesAddress(text);
            const auto* fault = std::get_if<std::string>(&server);
            return fault ? "takes builtin, builtin-without-date, none or the address of a server: " + *fault
                         : std::string();
        });
}

namespace {

/// The nearest of the path and its parents that exists.
std::filesystem::path NearestExisting(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::path existing = std::filesystem::absolute(path, ignored);
    // The root has no relative part, which ends the climb. A path that cannot be examined counts
    // as missing, so the climb goes on past it.
    while (existing.has_relative_path() && !std::filesystem::exists(existing, ignored)) {
        existing = existing.parent_path();
    }
    return existing;
}

} // namespace

std::string PathChecks::DataFolder(const std::filesystem::path& path) {
    if (path.empty()) {
        return "expected a folder, not an empty text";
    }
    std::error_code ignored;
    const std::filesystem::path existing = NearestExisting(path);
    // Tested before anything is made, because MakeStoredFolder may set aside what stands in the
    // way, and a mere check must not move a player's file. For notes/save where notes is a file,
    // existing is notes and the path is refused.
    if (!std::filesystem::is_directory(existing, ignored)) {
        return fmt::format("cannot write to the data folder {}: {} is not a folder", path.string(), existing.string());
    }
    // Made as the game will make it, and taken away again, so that only a folder that can really be made passes: one
    // with a name too long, say, fails here and not after a whole game.
    std::vector<std::filesystem::path> made;
    // Lists just the folders that are missing now, deepest first. With /home/a there and
    // /home/a/b/c asked for, it holds /home/a/b/c and then /home/a/b; for a folder that exists it
    // stays empty.
    for (std::filesystem::path folder = std::filesystem::absolute(path, ignored);
         folder != existing && folder.has_relative_path(); folder = folder.parent_path()) {
        made.push_back(folder);
    }
    std::string complaint;
    try {
        std::ignore = MakeStoredFolder(path);
        // Making entries in a folder takes the right to search it as well as to write it.
        if (::access(path.c_str(), W_OK | X_OK) != 0) {
            complaint = fmt::format("cannot write to the data folder {}: {}", path.string(), std::strerror(errno));
        }
    } catch (const IOException& fault) {
        complaint = fmt::format("cannot write to the data folder {}: {}", path.string(), fault.what());
    }
    // Runs after a failure too, since some of the parents may have been made by then. The deepest
    // goes first because remove takes a folder only when it is empty.
    for (const std::filesystem::path& folder : made) {
        std::filesystem::remove(folder, ignored);
    }
    return complaint;
}

std::string PathChecks::Package(const std::filesystem::path& path) {
    if (path.empty()) {
        return "expected a folder, not an empty text";
    }
    std::error_code ignored;
    if (!std::filesystem::is_directory(path / "content", ignored)) {
        return fmt::format("there is no package in {}", path.string());
    }
    return {};
}

std::string PathChecks::FileToWrite(const std::filesystem::path& path, std::string_view what) {
    if (path.empty()) {
        return "expected a file, not an empty text";
    }
    std::error_code ignored;
    int fault = 0;
    if (std::filesystem::is_directory(path, ignored)) {
        // Set by hand, so that a folder gets the same wording as a failed open.
        fault = EISDIR;
    } else {
        // Opened for writing as the program will open it at the end, without changing a file that is there; one made
        // for the trial is taken away again.
        const std::filesystem::file_status status = std::filesystem::status(path, ignored);
        const bool existed = std::filesystem::exists(status);
        if (existed && !std::filesystem::is_regular_file(status)) {
            // A pipe or a device is opened only at the end, where whoever reads it may have come.
            return ::access(path.c_str(), W_OK) == 0
                       ? std::string()
                       : fmt::format("cannot write the {} to {}: {}", what, path.string(), std::strerror(errno));
        }
        // No O_TRUNC, so an existing file keeps its contents. O_EXCL makes the open fail if the
        // file has appeared since the look above, so the unlink below can only follow a creation
        // by this call.
        const int file =
            ::open(path.c_str(), existed ? O_WRONLY | O_CLOEXEC : O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file < 0) {
            fault = errno;
        } else {
            ::close(file);
            if (!existed) {
                ::unlink(path.c_str());
            }
        }
    }
    return fault == 0 ? std::string()
                      : fmt::format("cannot write the {} to {}: {}", what, path.string(), std::strerror(fault));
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
