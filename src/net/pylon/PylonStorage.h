/*
 * Offers a storage that drops what it is given, a reader that decrypts what another reader
 * supplies, and a helper that loads a stored value whole. Both classes stand behind the usual
 * interfaces, so callers need not know which kind they hold. UseDecryptionIf makes that choice for
 * packaged files.
 */
#pragma once

#include "core/storage/AssetReader.h"
#include "core/storage/IStorage.h"

namespace kestrel::net {

/// The whole value of a key. Every failure comes through the task, FileNotFoundException among them.
Task<std::string> ReadStoredBytes(std::shared_ptr<IStorage> storage, std::string key, CancellationToken token);

/// Keeps nothing. Reading from it throws NotSupportedException.
class NullStorage : public IStorage {
public:
    // Stays false even for a key that was just written, so a caller that asks first does not run
    // into the throwing reads.
    [[nodiscard]] bool Exists(const std::string&) const override { return false; }
    // This is no coroutine, so the exception leaves the call itself and not the returned task.
    Task<ByteStream> ReadStream(std::string, CancellationToken) override { ThrowUnreadable(); }
    ByteStream ReadStream(const std::string&) override { ThrowUnreadable(); }
    [[nodiscard]] Info Stat(const std::string&) const override { ThrowUnreadable(); }
    Task<> Write(std::string, ByteStream, CancellationToken) override { return {}; }
    void Write(const std::string&, const ByteStream&) override {}
    Task<> WriteTransactional(std::string, ByteStream, CancellationToken) override { return {}; }
    void WriteTransactional(const std::string&, const ByteStream&) override {}
    Task<> Delete(std::string, CancellationToken) override { return {}; }
    void Delete(const std::string&) override {}
    Task<> Prune(std::vector<std::string>, CancellationToken) override { return {}; }
    Task<> Clear(CancellationToken) override { return {}; }
    void Move(const std::string&, const std::string&) override {}

private:
    // The noreturn mark lets the overrides above that owe a value end without a return statement.
    [[noreturn]] static void ThrowUnreadable();
};

/// Reads packaged files that were stored encrypted.
class EncryptedAssetsReader : public IAssetReader {
public:
    explicit EncryptedAssetsReader(std::shared_ptr<IAssetReader> reader);

    [[nodiscard]] bool FileExists(const std::string& path) const override { return _reader->FileExists(path); }
    [[nodiscard]] ByteStream ReadStream(const std::string& path) const override;
    [[nodiscard]] std::string ReadString(const std::string& path) const override;

private:
    // Never null after construction, which is why the methods use it without a check.
    std::shared_ptr<IAssetReader> _reader;
};

// With enabled false the reader comes back as it was given, even null; with true a null one throws
// ArgumentException.
[[nodiscard]] std::shared_ptr<IAssetReader> UseDecryptionIf(std::shared_ptr<IAssetReader> reader, bool enabled);

} // namespace kestrel::net
