#include "engine/base/Files.h"

#include "engine/base/Exception.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kestrel::engine {
namespace {

/// Package files: the largest, a piece of music, is a few MiB.
constexpr std::size_t PackageFileBound = std::size_t{1} << 30;

std::string ErrorText(int code) {
    return std::generic_category().message(code);
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : _descriptor(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (_descriptor >= 0) {
            ::close(_descriptor);
        }
    }
    [[nodiscard]] int Get() const { return _descriptor; }
    /// Throws with the error of closing: for a write, the last place where a failure shows.
    void Close(const std::filesystem::path& path) {
        if (::close(std::exchange(_descriptor, -1)) != 0) {
            throw IOException(fmt::format("Cannot write {}: {}", path.string(), ErrorText(errno)));
        }
    }

private:
    int _descriptor;
};

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "something other than a file";
}

/// The outcome of opening one path for reading; `Kind` is set for something other than a regular file, which was not
/// opened.
struct Opened {
    std::string Bytes;
    int Error = 0;
    std::string Kind;
    std::string Why;
};

Opened ReadRegular(const std::filesystem::path& path, std::size_t bound) {
    Opened opened;
    struct stat status{};
    // Examined before it is opened: opening a FIFO or a device can block, or do something of its own.
    if (::stat(path.c_str(), &status) != 0) {
        opened.Error = errno;
        if (struct stat link{}; opened.Error == ENOENT && ::lstat(path.c_str(), &link) == 0) {
            opened.Kind = "a link to nothing";
        } else if (opened.Error == ELOOP) {
            opened.Kind = "a loop of links";
        }
        return opened;
    }
    if (!S_ISREG(status.st_mode)) {
        opened.Kind = KindOf(status.st_mode);
        return opened;
    }
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        opened.Error = errno;
        return opened;
    }
    // What was opened is what is read, whatever took the name in between.
    if (::fstat(file.Get(), &status) != 0) {
        opened.Error = errno;
        return opened;
    }
    if (!S_ISREG(status.st_mode)) {
        opened.Kind = KindOf(status.st_mode);
        return opened;
    }
    const auto tooLarge = [&] {
        opened.Why = fmt::format("it holds more than the {} bytes that such a file may hold", bound);
        return opened;
    };
    if (static_cast<std::uintmax_t>(status.st_size) > bound) {
        return tooLarge();
    }
    // The size may be wrong, or grow while it is read: the bound holds whatever it says.
    opened.Bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(status.st_size), bound) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == opened.Bytes.size()) {
            if (filled > bound) {
                opened.Bytes.clear();
                return tooLarge();
            }
            opened.Bytes.resize(std::min(bound + 1, opened.Bytes.size() * 2));
        }
        const ssize_t count = ::read(file.Get(), opened.Bytes.data() + filled, opened.Bytes.size() - filled);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            opened.Error = errno;
            opened.Bytes.clear();
            return opened;
        }
        filled += static_cast<std::size_t>(count);
    }
    opened.Bytes.resize(filled);
    return opened;
}

/// 0, or the error that kept it from being moved.
int MoveAside(const std::filesystem::path& path, std::optional<std::filesystem::path>& aside) {
    if (struct stat link{}; ::lstat(path.c_str(), &link) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    for (int copy = 0;; ++copy) {
        std::filesystem::path name = path;
        name += copy == 0 ? std::string(".corrupt") : fmt::format(".corrupt.{}", copy);
        // Never over something kept before, even one that came in between.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
            aside = std::move(name);
            return 0;
        }
        if (errno == EINVAL) {
            // A file system that cannot refuse to replace: look first.
            if (struct stat taken{}; ::lstat(name.c_str(), &taken) == 0) {
                continue;
            }
            if (::rename(path.c_str(), name.c_str()) == 0) {
                aside = std::move(name);
                return 0;
            }
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
}

[[noreturn]] void ThrowLastError(std::string_view verb, const std::filesystem::path& path, int code) {
    const std::string message = fmt::format("Cannot {} {}: {}", verb, path.string(), ErrorText(code));
    if (code != ENOENT) {
        throw IOException(message);
    }
    if (std::error_code ignored; path.has_parent_path() && !is_directory(path.parent_path(), ignored)) {
        throw DirectoryNotFoundException(message);
    }
    throw FileNotFoundException(message);
}

} // namespace

StoredFile StoredFile::Read(std::filesystem::path path, std::string bytes) {
    return {Outcome::Read, std::move(path), std::move(bytes)};
}

StoredFile StoredFile::Missing(std::filesystem::path path) {
    return {Outcome::Missing, std::move(path), "there is no such file"};
}

StoredFile StoredFile::Unreadable(std::filesystem::path path, std::string why) {
    return {Outcome::Unreadable, std::move(path), std::move(why)};
}

std::string StoredFile::TakeBytes() && {
    switch (_outcome) {
    case Outcome::Read:
        return std::move(_bytes);
    case Outcome::Missing:
        throw FileNotFoundException("File not found: " + _path.string());
    case Outcome::Unreadable:
        break;
    }
    throw UnreadableFileException(fmt::format("Cannot read {}: {}", _path.string(), _why));
}

std::optional<std::filesystem::path> SetAsideStoredObject(const std::filesystem::path& path) {
    std::optional<std::filesystem::path> aside;
    if (const int error = MoveAside(path, aside); error != 0) {
        throw IOException(fmt::format("Cannot set {} aside: {}", path.string(), ErrorText(error)));
    }
    return aside;
}

StoredFile ReadStoredFile(const std::filesystem::path& path, std::size_t bound) {
    Opened opened = ReadRegular(path, bound);
    if (!opened.Kind.empty()) {
        std::optional<std::filesystem::path> aside;
        if (const int error = MoveAside(path, aside); error != 0) {
            return StoredFile::Unreadable(
                path, fmt::format("{} has its name, and cannot be set aside: {}", opened.Kind, ErrorText(error)));
        }
        return StoredFile::Unreadable(
            path, aside ? fmt::format("{} has its name; it is kept as {}", opened.Kind, aside->filename().string())
                        : opened.Kind + " had its name");
    }
    if (opened.Error == ENOENT) {
        return StoredFile::Missing(path);
    }
    if (opened.Error != 0) {
        return StoredFile::Unreadable(path, ErrorText(opened.Error));
    }
    if (!opened.Why.empty()) {
        return StoredFile::Unreadable(path, std::move(opened.Why));
    }
    return StoredFile::Read(path, std::move(opened.Bytes));
}

std::string ReadFile(const std::filesystem::path& path) {
    Opened opened = ReadRegular(path, PackageFileBound);
    if (!opened.Kind.empty()) {
        throw IOException(fmt::format("Cannot read {}: {} has its name", path.string(), opened.Kind));
    }
    if (opened.Error != 0) {
        ThrowLastError("read", path, opened.Error);
    }
    if (!opened.Why.empty()) {
        throw IOException(fmt::format("Cannot read {}: {}", path.string(), opened.Why));
    }
    return std::move(opened.Bytes);
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code reportedByOpening;
    create_directories(path.parent_path(), reportedByOpening);
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (file.Get() < 0) {
        ThrowLastError("write", path, errno);
    }
    if (struct stat status{}; ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        throw IOException(fmt::format("Cannot write {}: {} has its name", path.string(), KindOf(status.st_mode)));
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.Get(), bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno != EINTR) {
            ThrowLastError("write", path, errno);
        }
    }
    file.Close(path);
}

} // namespace kestrel::engine
