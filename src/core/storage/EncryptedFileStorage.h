#pragma once

#include "core/storage/FileStorage.h"

namespace kestrel::core {

/// A FileStorage whose files are in the format of EncryptedCTRStream, under a new counter and key at every write.
class EncryptedFileStorage : public IStorage {
public:
    /// `readBound` is that of the content, without the file's own header.
    explicit EncryptedFileStorage(std::string directory, Log logger = Log::Null,
                                  std::size_t readBound = StoredFileBound::Cache);

    [[nodiscard]] bool Exists(const std::string& key) const override;
    /// Fails only through the task.
    Task<ByteStream> ReadStream(std::string key, CancellationToken ct) override;
    ByteStream ReadStream(const std::string& key) override;
    Task<> Write(std::string key, ByteStream data, CancellationToken ct) override;
    void Write(const std::string& key, const ByteStream& data) override;
    Task<> WriteTransactional(std::string key, ByteStream data, CancellationToken ct) override;
    void WriteTransactional(const std::string& key, const ByteStream& data) override;
    Task<> Delete(std::string key, CancellationToken ct) override;
    void Delete(const std::string& key) override;
    Task<> Prune(std::vector<std::string> keysToKeep, CancellationToken ct) override;
    Task<> Clear(CancellationToken ct) override;
    void Move(const std::string& sourceKey, const std::string& destinationKey) override;
    /// The length is that of the file: 32 bytes more than the content.
    [[nodiscard]] Info Stat(const std::string& key) const override;

    /// The whole file image of `input`.
    [[nodiscard]] static ByteStream EncryptStreamData(const ByteStream& input);

private:
    FileStorage _storage;
};

class EncryptedFileStorageFactory : public IStorageFactory {
public:
    EncryptedFileStorageFactory(Log logger, std::string path);

    [[nodiscard]] std::shared_ptr<IStorage> Create(const std::vector<std::string>& keys) const override;

private:
    Log _logger;
    std::string _root;
};

} // namespace kestrel::core
