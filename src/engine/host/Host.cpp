#include "engine/host/Host.h"

#include "engine/assets/Assets.h"
#include "engine/base/EngineLog.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <unistd.h>

namespace kestrel::engine {
namespace {

std::filesystem::path FindDataFolder(const std::filesystem::path& asked) {
    if (!asked.empty()) {
        return absolute(asked);
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return std::filesystem::absolute(data) / "kestrel";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::absolute(home) / ".local/share/kestrel";
    }
    throw IOException("there is no home folder to save in; name one with --data-dir");
}

std::filesystem::path FindPackage(const std::filesystem::path& asked) {
    const std::filesystem::path folder =
        asked.empty() ? std::filesystem::read_symlink("/proc/self/exe").parent_path() / "package" : absolute(asked);
    if (std::error_code ignored; !is_directory(folder / "content", ignored)) {
        throw IOException(fmt::format("there is no package in {}; scripts/build makes it", folder.string()));
    }
    return folder;
}

} // namespace

Host::FolderLock::FolderLock(const std::filesystem::path& folder) {
    std::error_code error;
    create_directories(folder, error);
    if (!error) {
        _file = open((folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (_file < 0 || access(folder.c_str(), W_OK) != 0) {
            error.assign(errno, std::generic_category());
        }
    }
    if (!error && flock(_file, LOCK_EX | LOCK_NB) == 0) {
        return;
    }
    if (_file >= 0) {
        close(_file);
    }
    throw IOException(error ? fmt::format("cannot write to the data folder {}: {}", folder.string(), error.message())
                            : fmt::format("another game is already using the data folder {}", folder.string()));
}

Host::FolderLock::~FolderLock() {
    close(_file);
}

Host::Host(const HostOptions& options)
    : _packageFolder(FindPackage(options.PackageFolder)),
      _dataFolder(FindDataFolder(options.DataFolder)),
      _lock(_dataFolder) {
    // A closed socket or a file size limit is an error to handle, not a reason to die.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#ifdef M_MMAP_THRESHOLD
    // Left to itself the allocator raises these after the first large block is freed, and from then on keeps the
    // loading's big passing buffers (sound files, models) as free memory of the process for good.
    constexpr int LargeBlock = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
    mallopt(M_TRIM_THRESHOLD, LargeBlock);
    // Each thread that allocates would otherwise get a pool of its own that keeps what it freed. The main thread has
    // one, and the few others that allocate now and then (decoding pictures, sound, the services) share the second.
    mallopt(M_ARENA_MAX, 2);
#endif

    Application& application = PerGame<Application>();
    application.Platform = options.Platform;
    application.DataFolder = _dataFolder;
    application.CacheFolder = _dataFolder / "cache";
    application.PackageFolder = _packageFolder;
    application.ScreenSize = options.Size;
    PerGame<Assets>().Files.Mount(_packageFolder / "content");
}

void Host::NotifyQuit() {
    if (!std::exchange(_quitNotified, true)) {
        LogFailure([] { PerGame<Application>().SetFocused(false); });
        LogFailure([] { PerGame<Application>().Quitting.Raise(); });
    }
}

} // namespace kestrel::engine
