#include "engine/host/Host.h"

#include "engine/assets/Assets.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

/// The lock file, opened and examined; -1 with errno set where it cannot be. Something other than a regular file that
/// has its name (a folder, a FIFO, a link, a device) is set aside once and the file made anew: left there, it would
/// refuse every start for good.
int OpenLockFile(const std::filesystem::path& path) {
    for (int attempt = 0;; ++attempt) {
        // Without blocking, and never through a link: nothing but the file itself is opened.
        const int file = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        struct stat status{};
        if (file >= 0 && fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
            return file;
        }
        const int error = file >= 0 ? 0 : errno;
        if (file >= 0) {
            close(file);
        }
        // A folder, a link or a socket refuses the opening; a FIFO or a device opens and shows what it is.
        const bool notAFile = file >= 0 || error == EISDIR || error == ELOOP || error == ENXIO || error == EOPNOTSUPP;
        if (!notAFile || attempt > 0) {
            errno = error != 0 ? error : EEXIST;
            return -1;
        }
        try {
            if (const std::optional<std::filesystem::path> aside = SetAsideStoredObject(path)) {
                EngineLog::Warning("host", fmt::format("The lock {} was not a file; it is kept as {}, and made anew",
                                                       path.string(), aside->filename().string()));
            }
        } catch (const IOException& failure) {
            EngineLog::Warning("host", failure.Message());
            errno = error != 0 ? error : EEXIST;
            return -1;
        }
    }
}

} // namespace

Host::FolderLock::FolderLock(const std::filesystem::path& folder) {
    try {
        if (const std::optional<std::filesystem::path> aside = MakeStoredFolder(folder)) {
            EngineLog::Warning("host", fmt::format("Something other than a folder stood where the data folder {} "
                                                   "belongs; it is kept as {}",
                                                   folder.string(), aside->string()));
        }
    } catch (const IOException& failure) {
        throw IOException(fmt::format("cannot write to the data folder {}: {}", folder.string(), failure.what()));
    }
    std::error_code error;
    _file = OpenLockFile(folder / ".lock");
    if (_file < 0 || access(folder.c_str(), W_OK) != 0) {
        error.assign(errno, std::generic_category());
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
    // Each bundle laid over the content holds its file open, and a catalogue may list thousands: the game may hold as
    // many files open as the system lets it, not the few that the shell's default allows.
    constexpr rlim_t ManyFiles = 1 << 16;
    if (rlimit files{}; ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < ManyFiles) {
        files.rlim_cur = std::min(files.rlim_max, ManyFiles);
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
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

    // Held by now, so no write is under way: what writes cut short by a kill left anywhere in the folder goes.
    for (const std::string& failure : RemoveStoredBuffers(_dataFolder).Failures) {
        EngineLog::Warning("host", "Unable to delete a stale buffer file: " + failure);
    }
    // The folders where the game keeps its files are its own: one that is a link would lead its writes and its pruning
    // elsewhere.
    for (const SetAsideLink& link : SetAsideFolderLinks(_dataFolder)) {
        EngineLog::Warning("host", link.Why.empty()
                                       ? fmt::format("Set aside the link to a folder at {}, as {}: the game keeps its "
                                                     "files in folders of its own",
                                                     link.Link.string(), link.Aside.filename().string())
                                       : fmt::format("Unable to set aside the link to a folder at {}: {}",
                                                     link.Link.string(), link.Why));
    }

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
