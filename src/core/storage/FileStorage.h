#pragma once

#include "core/logging/Log.h"
#include "core/storage/IStorage.h"
#include "engine/base/Files.h"

namespace kestrel::core {

/// Keeps each key as one file, named after it, directly in the directory. It holds no index, cache or lock, and its
/// tasks do not depend on its lifetime.
class FileStorage : public IStorage {
public:
    /// A file larger than `readBound` cannot be read. Every store names the bound of the kind of file that it keeps,
    /// from StoredFileBound, so that no store reads back more than the game could have written there.
    FileStorage(std::string directory, Log logger, std::size_t readBound);

    [[nodiscard]] bool Exists(const std::string& key) const override;
    /// Finishes at once, and throws at the call in place of failing through the task.
    Task<ByteStream> ReadStream(std::string key, CancellationToken ct) override;
    /// Through ReadStoredFile, which sets aside anything other than a file that has the key's name. Throws
    /// FileNotFoundException when nothing has it, and UnreadableFileException when it cannot be read.
    ByteStream ReadStream(const std::string& key) override;
    /// Leaves no partly written file when it fails or is cancelled.
    Task<> Write(std::string key, ByteStream data, CancellationToken ct) override;
    void Write(const std::string& key, const ByteStream& data) override;
    Task<> WriteTransactional(std::string key, ByteStream data, CancellationToken ct) override;
    void WriteTransactional(const std::string& key, const ByteStream& data) override;
    Task<> Delete(std::string key, CancellationToken ct) override;
    void Delete(const std::string& key) override;
    Task<> Prune(std::vector<std::string> keysToKeep, CancellationToken ct) override;
    Task<> Clear(CancellationToken ct) override;
    void Move(const std::string& sourceKey, const std::string& destinationKey) override;
    [[nodiscard]] Info Stat(const std::string& key) const override;

    void Clear();
    void Prune(const std::vector<std::string>& keysToKeep);

    /// Deletes the buffers that transactional writes cut short by a kill have left in the directory, and gives how
    /// many there were. Only for when no write to the directory is under way, as at start: a write whose buffer goes
    /// fails and keeps the old bytes. One that cannot be deleted is logged and left.
    int RemoveStaleBuffers();
    /// Whether the file is one that a transactional write writes aside before it takes the key's place.
    [[nodiscard]] static bool IsBuffer(const std::string& filename);

private:
    [[nodiscard]] std::string FilepathFromKey(const std::string& key) const;
    void ReplaceFile(const std::string& key, std::istream& data, const CancellationToken& ct) const;

    std::string _directory;
    Log _logger;
    std::size_t _readBound;
};

class FileStorageFactory : public IStorageFactory {
public:
    /// Each store reads a file up to `readBound`.
    FileStorageFactory(Log logger, std::string path, std::size_t readBound);

    [[nodiscard]] std::shared_ptr<IStorage> Create(const std::vector<std::string>& keys) const override;

private:
    Log _logger;
    std::string _root;
    std::size_t _readBound;
};

} // namespace kestrel::core
