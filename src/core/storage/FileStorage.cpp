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

/// Streams what a write brings into the one writer of stored files.
void CopyInto(StoredFileWriter& file, std::istream& data, const CancellationToken& ct) {
    std::string buffer(Convert::CopyBufferSize, '\0');
    for (;;) {
        ct.ThrowIfCancellationRequested();
        // Through the buffer, because the stream itself would swallow a failure and report the end of the data.
        const std::streamsize count = data.rdbuf()->sgetn(buffer.data(), std::ssize(buffer));
        if (count <= 0) {
            return;
        }
        file.Write({buffer.data(), static_cast<std::size_t>(count)});
    }
}

/// Writes the key's file whole through the one writer of stored files, so that a kill leaves the old bytes or the
/// new ones, and nothing that stands at the key's name is opened.
void WriteWhole(const std::string& path, std::istream& data, const CancellationToken& ct, bool durable,
                const Log& logger) {
    std::optional<StoredFileWriter> file;
    try {
        file.emplace(path);
    } catch (const NoRoomException& error) {
        throw NoRoomException(fmt::format("Could not open {}: {}", path, error.what()));
    } catch (const IOException& error) {
        throw IOException(fmt::format("Could not open {}: {}", path, error.what()));
    }
    if (const std::optional<fs::path>& aside = file->SetAside()) {
        logger.Warning(
            fmt::format("Something other than a folder stood where the folder of {} belongs; it is kept as {}", path,
                        aside->string()));
    }
    CopyInto(*file, data, ct);
    file->Commit(durable);
}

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
    WriteWhole(FilepathFromKey(key), *data, ct, false, _logger);
    co_return;
}

void FileStorage::Write(const std::string& key, const ByteStream& data) {
    WriteWhole(FilepathFromKey(key), *data, {}, false, _logger);
}

Task<> FileStorage::WriteTransactional(std::string key, ByteStream data, CancellationToken ct) {
    ReplaceFile(key, *data, ct);
    co_return;
}

void FileStorage::WriteTransactional(const std::string& key, const ByteStream& data) {
    ReplaceFile(key, *data, {});
}

void FileStorage::ReplaceFile(const std::string& key, std::istream& data, const CancellationToken& ct) const {
    WriteWhole(FilepathFromKey(key), data, ct, true, _logger);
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
        // What was set aside is kept for whoever looks, and is no file of the store's.
        const std::string filename = entry->path().filename().string();
        const bool keep = std::ranges::count(filenamesToKeep, filename) > 0 || IsSetAsideName(filename);
        if (!keep && IsFile(entry->path())) {
            RemoveFile(entry->path());
        }
    }
    if (error) {
        Fail("list", directory, error);
    }
}

bool FileStorage::IsBuffer(const std::string& filename) {
    return IsStoredBuffer(filename);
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
