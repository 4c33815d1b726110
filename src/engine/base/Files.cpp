#include "engine/base/Files.h"
#include "engine/base/WorkScope.h"

#include "engine/base/Exception.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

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
    Descriptor(Descriptor&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            if (_descriptor >= 0) {
                ::close(_descriptor);
            }
            _descriptor = std::exchange(other._descriptor, -1);
        }
        return *this;
    }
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

std::string TooLarge(std::size_t bound) {
    return fmt::format("it holds more than the {} bytes that such a file may hold", bound);
}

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
/// opened, and `Why` for a file that may not be read.
struct Examined {
    Descriptor File{-1};
    std::uintmax_t Size = 0;
    int Error = 0;
    std::string Kind;
    std::string Why;
};

Examined OpenRegular(const std::filesystem::path& path, std::size_t bound) {
    Examined opened;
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
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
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
    opened.Size = static_cast<std::uintmax_t>(status.st_size);
    if (opened.Size > bound) {
        opened.Why = TooLarge(bound);
        return opened;
    }
    opened.File = std::move(file);
    return opened;
}

/// What reading one path gave: its bytes, or why there are none.
struct Opened {
    std::string Bytes;
    int Error = 0;
    std::string Kind;
    std::string Why;
};

Opened ReadRegular(const std::filesystem::path& path, std::size_t bound) {
    Examined examined = OpenRegular(path, bound);
    Opened opened{{}, examined.Error, std::move(examined.Kind), std::move(examined.Why)};
    if (examined.File.Get() < 0) {
        return opened;
    }
    // The size may be wrong, or grow while it is read: the bound holds whatever it says.
    opened.Bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(examined.Size), bound) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == opened.Bytes.size()) {
            if (filled > bound) {
                opened.Bytes.clear();
                opened.Why = TooLarge(bound);
                return opened;
            }
            opened.Bytes.resize(std::min(bound + 1, opened.Bytes.size() * 2));
        }
        const ssize_t count = ::read(examined.File.Get(), opened.Bytes.data() + filled, opened.Bytes.size() - filled);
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

/// Reads an open file, and seeks in it, through its descriptor, which it owns.
class DescriptorBuffer : public std::streambuf {
public:
    /// `size` is the file's when it was opened: a small file gets a small buffer.
    DescriptorBuffer(Descriptor file, std::uint64_t size) : _file(std::move(file)), _size(size) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        // Taken at the first read, for many files stay open unread (each bundle laid over the content holds one).
        if (_buffer.empty()) {
            _buffer.resize(std::clamp<std::uint64_t>(_size, 1, 64u << 10));
        }
        for (;;) {
            const ssize_t count = ::read(_file.Get(), _buffer.data(), _buffer.size());
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                return traits_type::eof();
            }
            setg(_buffer.data(), _buffer.data(), _buffer.data() + count);
            return traits_type::to_int_type(*gptr());
        }
    }

    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override {
        if (!(which & std::ios_base::in)) {
            return pos_type(off_type(-1));
        }
        // The descriptor stands past what the buffer still holds.
        const off_type unread = egptr() - gptr();
        if (direction == std::ios_base::cur) {
            offset -= unread;
        }
        const int whence = direction == std::ios_base::beg   ? SEEK_SET
                           : direction == std::ios_base::cur ? SEEK_CUR
                                                             : SEEK_END;
        const off_t at = ::lseek(_file.Get(), static_cast<off_t>(offset), whence);
        setg(_buffer.data(), _buffer.data(), _buffer.data());
        return at < 0 ? pos_type(off_type(-1)) : pos_type(static_cast<off_type>(at));
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }

private:
    Descriptor _file;
    std::uint64_t _size;
    std::vector<char> _buffer;
};

/// An istream that owns its buffer.
class DescriptorStream : public std::istream {
public:
    DescriptorStream(Descriptor file, std::uint64_t size) : std::istream(nullptr), _buffer(std::move(file), size) {
        rdbuf(&_buffer);
    }

private:
    DescriptorBuffer _buffer;
};

constexpr std::string_view SetAsideMark = ".corrupt";

/// 0, or the error that kept it from being moved.
int MoveAside(const std::filesystem::path& path, std::optional<std::filesystem::path>& aside) {
    if (struct stat link{}; ::lstat(path.c_str(), &link) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    // Moved again, it would gain a mark at every start until its name no longer fits.
    if (IsSetAsideName(path.filename().native())) {
        aside = path;
        return 0;
    }
    for (int copy = 0;; ++copy) {
        std::filesystem::path name = path;
        name += copy == 0 ? std::string(SetAsideMark) : fmt::format("{}.{}", SetAsideMark, copy);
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

/// Why a stored file was not opened or read, once anything but a file that had its name is set aside; nothing when it
/// was.
std::optional<StoredFile::Outcome> Failed(const std::filesystem::path& path, const std::string& kind, int error,
                                          std::string& why) {
    if (!kind.empty()) {
        std::optional<std::filesystem::path> aside;
        if (const int moving = MoveAside(path, aside); moving != 0) {
            why = fmt::format("{} has its name, and cannot be set aside: {}", kind, ErrorText(moving));
        } else {
            why = !aside           ? kind + " had its name"
                  : *aside == path ? fmt::format("{} has its name, which is that of what was set aside before", kind)
                                   : fmt::format("{} has its name; it is kept as {}", kind, aside->filename().string());
        }
        return StoredFile::Outcome::Unreadable;
    }
    if (error == ENOENT) {
        return StoredFile::Outcome::Missing;
    }
    if (error == ENOTDIR) {
        // Something that is no folder has the name of one of the file's folders.
        try {
            const std::optional<std::filesystem::path> aside = MakeStoredFolder(path.parent_path());
            why = aside ? fmt::format("what had the name of one of its folders was no folder; it is kept as {}",
                                      aside->filename().string())
                        : ErrorText(error);
        } catch (const std::exception& failure) {
            why = failure.what();
        }
        return StoredFile::Outcome::Unreadable;
    }
    if (error != 0) {
        why = ErrorText(error);
        return StoredFile::Outcome::Unreadable;
    }
    if (!why.empty()) {
        return StoredFile::Outcome::Unreadable;
    }
    return std::nullopt;
}

[[noreturn]] void ThrowNotRead(StoredFile::Outcome outcome, const std::filesystem::path& path, const std::string& why) {
    if (outcome == StoredFile::Outcome::Missing) {
        throw FileNotFoundException("File not found: " + path.string());
    }
    throw UnreadableFileException(fmt::format("Cannot read {}: {}", path.string(), why));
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
    if (_outcome != Outcome::Read) {
        ThrowNotRead(_outcome, _path, _why);
    }
    return std::move(_bytes);
}

std::optional<std::filesystem::path> SetAsideStoredObject(const std::filesystem::path& path) {
    std::optional<std::filesystem::path> aside;
    if (const int error = MoveAside(path, aside); error != 0) {
        throw IOException(fmt::format("Cannot set {} aside: {}", path.string(), ErrorText(error)));
    }
    return aside;
}

bool IsSetAsideName(std::string_view filename) {
    // The copy's number, if any, then the mark, after something of the name that was set aside.
    if (const std::size_t dot = filename.rfind('.');
        dot != std::string_view::npos && dot + 1 < filename.size() &&
        std::all_of(filename.begin() + static_cast<std::ptrdiff_t>(dot) + 1, filename.end(),
                    [](char letter) { return letter >= '0' && letter <= '9'; })) {
        filename = filename.substr(0, dot);
    }
    return filename.size() > SetAsideMark.size() && filename.ends_with(SetAsideMark);
}

bool StoredNameTaken(const std::filesystem::path& path) {
    struct stat status{};
    return ::lstat(path.c_str(), &status) == 0 || errno == ENOTDIR;
}

StoredFile ReadStoredFile(const std::filesystem::path& path, std::size_t bound) {
    Opened opened = ReadRegular(path, bound);
    if (const std::optional<StoredFile::Outcome> failed = Failed(path, opened.Kind, opened.Error, opened.Why)) {
        return *failed == StoredFile::Outcome::Missing ? StoredFile::Missing(path)
                                                       : StoredFile::Unreadable(path, std::move(opened.Why));
    }
    return StoredFile::Read(path, std::move(opened.Bytes));
}

StoredStream OpenStoredFile(const std::filesystem::path& path, std::size_t bound) {
    Examined opened = OpenRegular(path, bound);
    if (const std::optional<StoredFile::Outcome> failed = Failed(path, opened.Kind, opened.Error, opened.Why)) {
        return {*failed, path, *failed == StoredFile::Outcome::Missing ? "there is no such file" : opened.Why};
    }
    return {StoredFile::Outcome::Read,
            path,
            {},
            opened.Size,
            std::make_shared<DescriptorStream>(std::move(opened.File), opened.Size)};
}

std::shared_ptr<std::istream> StoredStream::TakeStream() && {
    if (_outcome != Outcome::Read) {
        ThrowNotRead(_outcome, _path, _why);
    }
    return std::move(_stream);
}

std::optional<std::filesystem::path> MakeStoredFolder(const std::filesystem::path& folder) {
    std::error_code error;
    create_directories(folder, error);
    if (!error) {
        return std::nullopt;
    }
    // What stands in the way is the deepest of the names that something has, and that is no folder nor a link to one.
    std::optional<std::filesystem::path> aside;
    for (std::filesystem::path name = folder; name.has_relative_path(); name = name.parent_path()) {
        struct stat link{};
        if (::lstat(name.c_str(), &link) != 0) {
            continue;
        }
        if (struct stat target{}; ::stat(name.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
            break;
        }
        aside = SetAsideStoredObject(name);
        error.clear();
        create_directories(folder, error);
        break;
    }
    if (error) {
        throw IOException(fmt::format("Cannot make the folder {}: {}", folder.string(), error.message()));
    }
    return aside;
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

} // namespace kestrel::engine

namespace kestrel::engine {
namespace {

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

void FlushFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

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
    Finish(durable);
    if (*_givenUp) {
        throw IOException(fmt::format("Cannot write {}: the work that wrote it was given up", _path.string()));
    }
    if (::rename(_buffer.c_str(), _path.c_str()) != 0) {
        ThrowNotWritten("replace", _path, errno);
    }
    _done = true;
    if (durable) {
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

std::vector<SetAsideLink> SetAsideFolderLinks(const std::filesystem::path& folder) {
    std::vector<SetAsideLink> found;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (IsSetAsideName(entry->path().filename().native())) {
            entry.disable_recursion_pending();
            continue;
        }
        struct stat link{};
        struct stat target{};
        if (::lstat(entry->path().c_str(), &link) != 0 || !S_ISLNK(link.st_mode) ||
            ::stat(entry->path().c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) {
            continue;
        }
        try {
            found.push_back({entry->path(), SetAsideStoredObject(entry->path()).value_or(entry->path()), {}});
        } catch (const std::exception& failure) {
            found.push_back({entry->path(), {}, failure.what()});
        }
    }
    if (error && error != std::errc::no_such_file_or_directory) {
        found.push_back({folder, {}, error.message()});
    }
    return found;
}

} // namespace kestrel::engine
