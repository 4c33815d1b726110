// Writing the files that the game keeps for itself: through a buffer of an unpredictable name that takes the file's
// place by a rename, so that a kill or a full disk leaves the old bytes or the new ones; and what writes cut short
// left.

#include "engine/base/Files.h"
#include "engine/base/WorkScope.h"

#include "engine/base/Application.h"
#include "engine/base/Exception.h"
#include "engine/base/files/RegularFiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kestrel::engine {
namespace {

using files::ErrorText;

constexpr std::size_t BufferNameDigits = 16;
constexpr std::string_view BufferExtension = ".tmp";

std::string BufferName() {
    std::array<std::uint8_t, BufferNameDigits / 2> bytes{};
    // Unpredictable, so that nothing can be laid in the buffer's place before it is made.
    for (std::size_t filled = 0; filled < bytes.size();) {
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0 && errno != EINTR) {
            throw IOException(fmt::format("No random name for a buffer: {}", ErrorText(errno)));
        }
        filled += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    std::string name;
    for (const std::uint8_t byte : bytes) {
        name += fmt::format("{:02x}", byte);
    }
    return name + std::string(BufferExtension);
}

/// A full disk is told apart, so that a caller that keeps room for its own next save knows when to give it up.
[[noreturn]] void ThrowNotWritten(std::string_view verb, const std::filesystem::path& path, int code) {
    const std::string message = fmt::format("Cannot {} {}: {}", verb, path.string(), ErrorText(code));
    if (code == ENOSPC || code == EDQUOT) {
        throw NoRoomException(message);
    }
    throw IOException(message);
}

/// Durable as the caller asks, unless the game's data folder is a scratch copy (Application::DurableWrites).
bool Durable(bool asked) {
    const Application* application = FindPerGame<Application>();
    return asked && (application == nullptr || application->DurableWrites);
}

void FlushFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

PreparedStoredFile::PreparedStoredFile(const std::filesystem::path& path)
    : _path(path), _name(path.filename().string()) {
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::ignore = MakeStoredFolder(folder);
    _folder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_folder < 0) {
        throw IOException(fmt::format("The folder of {} cannot be opened: {}", path.string(),
                                      std::generic_category().message(errno)));
    }
}

PreparedStoredFile::~PreparedStoredFile() {
    if (_folder >= 0) {
        ::close(_folder);
    }
}

bool PreparedStoredFile::Write(std::string_view bytes) const noexcept {
    const int saved = errno;
    const int file =
        ::openat(_folder, _name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    bool written = file >= 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t step = ::write(file, bytes.data() + done, bytes.size() - done);
        if (step < 0 && errno == EINTR) {
            continue;
        }
        written = step > 0;
        done += written ? static_cast<std::size_t>(step) : 0;
    }
    if (file >= 0) {
        ::close(file);
    }
    errno = saved;
    return written;
}

StoredFileWriter::StoredFileWriter(std::filesystem::path path) : _path(std::move(path)) {
    const std::filesystem::path folder = _path.has_parent_path() ? _path.parent_path() : ".";
    _aside = MakeStoredFolder(folder);
    // A name that was free a moment ago can be taken in between: another is tried, never what took it.
    for (int attempt = 0; _file < 0; ++attempt) {
        _buffer = folder / BufferName();
        _file = ::open(_buffer.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                       S_IRUSR | S_IWUSR);
        if (_file < 0 && (errno != EEXIST || attempt >= 8)) {
            ThrowNotWritten("write", _path, errno);
        }
    }
    if (struct stat status{}; ::fstat(_file, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(std::exchange(_file, -1));
        _done = true;
        throw IOException(fmt::format("Cannot write {}: its buffer is no file", _path.string()));
    }
    // Work that is given up while it writes leaves no buffer behind, and puts none in the file's place.
    try {
        _undo = WorkScope::OnGivenUp(WorkScope::Kind::File, [buffer = _buffer, givenUp = _givenUp] {
            *givenUp = true;
            ::unlink(buffer.c_str());
        });
    } catch (...) {
        // A write cut short at its start, by what is told of it: its buffer is left for the work's undoing to remove.
        ::close(std::exchange(_file, -1));
        throw;
    }
}

StoredFileWriter::~StoredFileWriter() {
    if (_file >= 0) {
        ::close(_file);
    }
    if (!_done) {
        ::unlink(_buffer.c_str());
    }
}

void StoredFileWriter::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(_file, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno != EINTR) {
            ThrowNotWritten("write", _path, errno);
        }
    }
}

void StoredFileWriter::Finish(bool durable) {
    if (durable && ::fsync(_file) != 0) {
        ThrowNotWritten("write", _path, errno);
    }
    if (::close(std::exchange(_file, -1)) != 0) {
        ThrowNotWritten("write", _path, errno);
    }
}

void StoredFileWriter::Commit(bool durable) {
    const bool flushed = Durable(durable);
    Finish(flushed);
    if (*_givenUp) {
        throw IOException(fmt::format("Cannot write {}: the work that wrote it was given up", _path.string()));
    }
    if (::rename(_buffer.c_str(), _path.c_str()) != 0) {
        ThrowNotWritten("replace", _path, errno);
    }
    _done = true;
    if (flushed) {
        FlushFolder(_buffer.parent_path());
    }
}

std::filesystem::path StoredFileWriter::Keep() {
    Finish(false);
    _done = true;
    return _buffer;
}

void WriteStoredFile(const std::filesystem::path& path, std::string_view bytes, bool durable) {
    StoredFileWriter file(path);
    file.Write(bytes);
    file.Commit(durable);
}

bool IsStoredBuffer(std::string_view filename) {
    if (filename.size() != BufferNameDigits + BufferExtension.size() || !filename.ends_with(BufferExtension)) {
        return false;
    }
    return std::all_of(filename.begin(), filename.begin() + BufferNameDigits, [](char letter) {
        return (letter >= '0' && letter <= '9') || (letter >= 'a' && letter <= 'f');
    });
}

bool RemoveStoredFile(const std::filesystem::path& path) {
    struct stat status{};
    if (::lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT || errno == ENOTDIR;
    }
    if (S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

RemovedBuffers RemoveStoredBuffers(const std::filesystem::path& folder) {
    RemovedBuffers removed;
    std::error_code error;
    // A link to a folder is not followed: what lies elsewhere is not the game's.
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (IsSetAsideName(entry->path().filename().native())) {
            entry.disable_recursion_pending();
            continue;
        }
        // Whatever has a buffer's name and is no folder is what a write left, or was laid to stand in its way: a
        // buffer is always made afresh, so nothing of the game's goes with it, and unlinking opens nothing.
        struct stat status{};
        if (!IsStoredBuffer(entry->path().filename().string()) || ::lstat(entry->path().c_str(), &status) != 0 ||
            S_ISDIR(status.st_mode)) {
            continue;
        }
        if (::unlink(entry->path().c_str()) == 0) {
            ++removed.Removed;
        } else {
            removed.Failures.push_back(fmt::format("{}: {}", entry->path().string(), ErrorText(errno)));
        }
    }
    if (error && error != std::errc::no_such_file_or_directory) {
        removed.Failures.push_back(fmt::format("{}: {}", folder.string(), error.message()));
    }
    return removed;
}

} // namespace kestrel::engine
