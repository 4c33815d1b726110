#include "core/storage/FileStorage.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "core/storage/Paths.h"
#include "engine/base/Files.h"
#include "engine/crypto/ByteText.h"
#include "engine/crypto/Cipher.h"

namespace kestrel::core {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(std::string_view action, const std::string& path, std::error_code error) {
    throw IOException(fmt::format("Could not {} {}: {}", action, path, error.message()));
}

[[noreturn]] void FailWithErrno(std::string_view action, const std::string& path) {
    Fail(action, path, {errno, std::generic_category()});
}

/// A file opened with create-or-truncate. Unbuffered, so that every failure is seen where it happens.
class OutputFile {
public:
    OutputFile(std::string path, const Log& logger) : _path(std::move(path)) {
        try {
            if (const std::optional<fs::path> aside = MakeStoredFolder(fs::path(_path).parent_path())) {
                logger.Warning(fmt::format("Something other than a folder stood where the folder of {} belongs; it "
                                           "is kept as {}",
                                           _path, aside->string()));
            }
        } catch (const IOException& error) {
            throw IOException(fmt::format("Could not create the folder of {}: {}", _path, error.what()));
        }
        // Without blocking: a FIFO with no reader would hold the game here for good.
        _descriptor =
            ::open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (_descriptor < 0) {
            FailWithErrno("open", _path);
        }
        if (struct stat status{}; ::fstat(_descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(std::exchange(_descriptor, -1));
            throw IOException(fmt::format("Could not open {}: something other than a file has its name", _path));
        }
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() {
        if (_descriptor >= 0) {
            ::close(_descriptor);
        }
    }

    void CopyFrom(std::istream& data, const CancellationToken& ct) {
        std::string buffer(Convert::CopyBufferSize, '\0');
        for (;;) {
            ct.ThrowIfCancellationRequested();
            // Through the buffer, because the stream itself would swallow a failure and report the end of the data.
            const std::streamsize count = data.rdbuf()->sgetn(buffer.data(), std::ssize(buffer));
            if (count <= 0) {
                return;
            }
            WriteAll({buffer.data(), static_cast<std::size_t>(count)});
        }
    }

    void FlushToDisk() {
        if (::fsync(_descriptor) != 0) {
            FailWithErrno("flush", _path);
        }
    }

    void Close() {
        if (::close(std::exchange(_descriptor, -1)) != 0) {
            FailWithErrno("close", _path);
        }
    }

private:
    void WriteAll(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(_descriptor, bytes.data(), bytes.size());
            if (written >= 0) {
                bytes.remove_prefix(static_cast<std::size_t>(written));
            } else if (errno != EINTR) {
                FailWithErrno("write", _path);
            }
        }
    }

    std::string _path;
    int _descriptor = -1;
};

bool IsFile(const std::string& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

/// A path through something that is not a folder names nothing, as a missing one does.
bool TryRemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR;
}

void RemoveFile(const std::string& path) {
    if (!TryRemoveFile(path)) {
        FailWithErrno("delete", path);
    }
}

/// Makes a rename survive a power cut. Where the file system cannot, the rename itself still stands.
void FlushDirectory(const std::string& directory) {
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

constexpr std::size_t BufferNameBytes = 8;
constexpr std::string_view BufferExtension = ".tmp";

std::string RandomFileName() {
    std::array<std::uint8_t, BufferNameBytes> bytes{};
    SecureRandom::Fill(bytes);
    return Hex::Encode({reinterpret_cast<const char*>(bytes.data()), bytes.size()}) + std::string(BufferExtension);
}

} // namespace

FileStorage::FileStorage(std::string directory, Log logger, std::size_t readBound)
    : _directory(std::move(directory)), _logger(std::move(logger)), _readBound(readBound) {}

bool FileStorage::Exists(const std::string& key) const {
    return StoredNameTaken(FilepathFromKey(key));
}

Task<ByteStream> FileStorage::ReadStream(std::string key, CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    return TaskFromResult(ReadStream(key));
}

ByteStream FileStorage::ReadStream(const std::string& key) {
    // A file that cannot be read is not a missing one: callers start afresh over a missing file.
    return Convert::ToStream(ReadStoredFile(FilepathFromKey(key), _readBound).TakeBytes());
}

// The stored files are small, so the asynchronous writes finish inside the call. That also keeps them in order with
// the synchronous ones: an earlier write can never land on top of a later one.
Task<> FileStorage::Write(std::string key, ByteStream data, CancellationToken ct) {
    const std::string path = FilepathFromKey(key);
    OutputFile file(path, _logger);
    try {
        file.CopyFrom(*data, ct);
        file.Close();
    } catch (...) {
        TryRemoveFile(path);
        throw;
    }
    co_return;
}

void FileStorage::Write(const std::string& key, const ByteStream& data) {
    OutputFile file(FilepathFromKey(key), _logger);
    file.CopyFrom(*data, {});
    file.Close();
}

Task<> FileStorage::WriteTransactional(std::string key, ByteStream data, CancellationToken ct) {
    ReplaceFile(key, *data, ct);
    co_return;
}

void FileStorage::WriteTransactional(const std::string& key, const ByteStream& data) {
    ReplaceFile(key, *data, {});
}

void FileStorage::ReplaceFile(const std::string& key, std::istream& data, const CancellationToken& ct) const {
    const std::string targetFilename = FilepathFromKey(key);
    const std::string bufferFilename = FilepathFromKey(RandomFileName());
    OutputFile buffer(bufferFilename, _logger);
    try {
        buffer.CopyFrom(data, ct);
        buffer.FlushToDisk();
        buffer.Close();
        if (::rename(bufferFilename.c_str(), targetFilename.c_str()) != 0) {
            FailWithErrno("replace", targetFilename);
        }
    } catch (...) {
        if (!TryRemoveFile(bufferFilename)) {
            _logger.Warning("Unable to cleanup buffer file: " + bufferFilename);
        }
        throw;
    }
    FlushDirectory(_directory);
}

Task<> FileStorage::Delete(std::string key, CancellationToken ct) {
    return RunOnWorker([storage = *this, key]() mutable { storage.Delete(key); }, ct);
}

void FileStorage::Delete(const std::string& key) {
    const std::string path = FilepathFromKey(key);
    if (TryRemoveFile(path)) {
        return;
    }
    // A folder that has the key's name is not the game's to delete: it goes aside, and the key is free.
    if (errno == EISDIR || errno == EPERM) {
        SetAsideStoredObject(path);
        return;
    }
    FailWithErrno("delete", path);
}

Task<> FileStorage::Prune(std::vector<std::string> keysToKeep, CancellationToken ct) {
    return RunOnWorker([storage = *this, keysToKeep]() mutable { storage.Prune(keysToKeep); }, ct);
}

void FileStorage::Prune(const std::vector<std::string>& keysToKeep) {
    std::vector<std::string> filenamesToKeep;
    std::ranges::transform(keysToKeep, std::back_inserter(filenamesToKeep), &Paths::Filename);
    const std::string directory = Paths::Join({_directory, ""});
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
        return;
    }
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
        const bool keep = std::ranges::count(filenamesToKeep, entry->path().filename().string()) > 0;
        if (!keep && IsFile(entry->path())) {
            RemoveFile(entry->path());
        }
    }
    if (error) {
        Fail("list", directory, error);
    }
}

bool FileStorage::IsBuffer(const std::string& filename) {
    if (filename.size() != 2 * BufferNameBytes + BufferExtension.size() || !filename.ends_with(BufferExtension)) {
        return false;
    }
    const auto digit = [](char letter) { return (letter >= '0' && letter <= '9') || (letter >= 'a' && letter <= 'f'); };
    return std::all_of(filename.begin(), filename.begin() + 2 * BufferNameBytes, digit);
}

int FileStorage::RemoveStaleBuffers() {
    std::error_code error;
    if (!fs::is_directory(_directory, error)) {
        return 0;
    }
    int removed = 0;
    for (fs::directory_iterator entry(_directory, error), end; !error && entry != end; entry.increment(error)) {
        const std::string path = entry->path().string();
        if (!IsBuffer(entry->path().filename().string()) || !IsFile(path)) {
            continue;
        }
        if (TryRemoveFile(path)) {
            ++removed;
        } else {
            _logger.Warning("Unable to delete a stale buffer file: " + path);
        }
    }
    if (error) {
        _logger.Warning(fmt::format("Unable to look for stale buffer files in {}: {}", _directory, error.message()));
    }
    return removed;
}

Task<> FileStorage::Clear(CancellationToken ct) {
    return Prune({}, std::move(ct));
}

void FileStorage::Clear() {
    Prune({});
}

void FileStorage::Move(const std::string& sourceKey, const std::string& destinationKey) {
    if (!Exists(sourceKey)) {
        throw FileNotFoundException(sourceKey);
    }
    // Both lie in one directory. Unlike a copy, a rename loses nothing when both keys name the same file.
    const std::string destination = FilepathFromKey(destinationKey);
    if (::rename(FilepathFromKey(sourceKey).c_str(), destination.c_str()) != 0) {
        FailWithErrno("replace", destination);
    }
}

IStorage::Info FileStorage::Stat(const std::string& key) const {
    const std::string path = FilepathFromKey(key);
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        throw FileNotFoundException(path);
    }
    constexpr int NanosecondsPerTick = 100;
    const DateTime modified = DateTime::FromUnixSeconds(status.st_mtim.tv_sec);
    return {modified + TimeSpan::FromTicks(status.st_mtim.tv_nsec / NanosecondsPerTick), status.st_size};
}

std::string FileStorage::FilepathFromKey(const std::string& key) const {
    return Paths::Join({_directory, Paths::Filename(key)});
}

FileStorageFactory::FileStorageFactory(Log logger, std::string path, std::size_t readBound)
    : _logger(std::move(logger)), _root(std::move(path)), _readBound(readBound) {}

std::shared_ptr<IStorage> FileStorageFactory::Create(const std::vector<std::string>& keys) const {
    return std::make_shared<FileStorage>(Paths::Under(_root, keys), _logger, _readBound);
}

} // namespace kestrel::core
