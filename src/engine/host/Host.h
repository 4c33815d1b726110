#pragma once

#include "engine/base/Application.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace kestrel::engine {

struct HostOptions {
    std::filesystem::path DataFolder;    ///< Empty for the user's own.
    std::filesystem::path PackageFolder; ///< Empty for the one beside the program.
    glm::ivec2 Size{540, 960};
    std::string Services = "builtin";
    engine::Platform Platform = Platform::Desktop;

    /// Adds --data-dir, --package, --size, --services and --version.
    void Declare(CLI::App& command);
};

/// Parses the command line. Gives the exit code when the program is to end: after --help, or a one-line complaint.
[[nodiscard]] std::optional<int> ParseCommandLine(CLI::App& command, int argc, char** argv);

/// What the command line's paths are checked for as they are parsed, so that one that cannot serve is refused before
/// anything starts, not found out at the end. Each gives its complaint, or an empty text for a path that serves.
namespace PathChecks {
/// A folder that the game keeps its data in: named, and a folder already or one that can be made and written.
[[nodiscard]] std::string DataFolder(const std::filesystem::path& path);
/// A folder that holds a cooked package.
[[nodiscard]] std::string Package(const std::filesystem::path& path);
/// A file that the program writes `what` to, in a folder that exists and may be written.
[[nodiscard]] std::string FileToWrite(const std::filesystem::path& path, std::string_view what);
} // namespace PathChecks

/// One game's place on this machine: its runtime, its package, and its data folder, which no other game may share.
class Host {
public:
    /// Throws an Exception whose message is one line for the player.
    explicit Host(const HostOptions& options);
    /// Delivers the notices that a phone gives a game that is closed.
    void NotifyQuit();

private:
    class FolderLock {
    public:
        explicit FolderLock(const std::filesystem::path& folder);
        FolderLock(const FolderLock&) = delete;
        FolderLock& operator=(const FolderLock&) = delete;
        ~FolderLock();

    private:
        int _file = -1;
    };

    std::filesystem::path _packageFolder;
    std::filesystem::path _dataFolder;
    FolderLock _lock;
    Runtime _runtime;
    bool _quitNotified = false;
};

} // namespace kestrel::engine
