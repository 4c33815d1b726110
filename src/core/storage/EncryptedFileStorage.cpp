/*
 * Puts encryption in front of a plain file storage. Reads wrap the inner storage's stream in a
 * decrypting one; writes build the whole encrypted file in memory and then hand it over, so the
 * inner storage handles encrypted bytes alone. Keys pass through unchanged, and calls that carry
 * no content are simply forwarded.
 */
#include "core/storage/EncryptedFileStorage.h"

#include <sstream>

#include "core/storage/EncryptedCTRStream.h"
#include "core/storage/Paths.h"

namespace kestrel::core {

// The inner storage counts the head too, so a bound of 1000 content bytes becomes 1032 there.
EncryptedFileStorage::EncryptedFileStorage(std::string directory, Log logger, std::size_t readBound)
    : _storage(std::move(directory), std::move(logger),
               readBound + static_cast<std::size_t>(EncryptedCTRStream::HeadSize)) {}

bool EncryptedFileStorage::Exists(const std::string& key) const {
    return _storage.Exists(key);
}

Task<ByteStream> EncryptedFileStorage::ReadStream(std::string key, CancellationToken ct) {
    co_return EncryptedCTRStream::ReadStream(co_await _storage.ReadStream(std::move(key), std::move(ct)));
}

ByteStream EncryptedFileStorage::ReadStream(const std::string& key) {
    return EncryptedCTRStream::ReadStream(_storage.ReadStream(key));
}

Task<> EncryptedFileStorage::Write(std::string key, ByteStream data, CancellationToken ct) {
    // Checked before the content is encrypted, so a call cancelled by then does none of that work.
    ct.ThrowIfCancellationRequested();
    co_await _storage.Write(std::move(key), EncryptStreamData(data), ct);
}

void EncryptedFileStorage::Write(const std::string& key, const ByteStream& data) {
    _storage.Write(key, EncryptStreamData(data));
}

Task<> EncryptedFileStorage::WriteTransactional(std::string key, ByteStream data, CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    co_await _storage.WriteTransactional(std::move(key), EncryptStreamData(data), ct);
}

void EncryptedFileStorage::WriteTransactional(const std::string& key, const ByteStream& data) {
    _storage.WriteTransactional(key, EncryptStreamData(data));
}

Task<> EncryptedFileStorage::Delete(std::string key, CancellationToken ct) {
    return _storage.Delete(std::move(key), std::move(ct));
}

void EncryptedFileStorage::Delete(const std::string& key) {
    _storage.Delete(key);
}

Task<> EncryptedFileStorage::Prune(std::vector<std::string> keysToKeep, CancellationToken ct) {
    return _storage.Prune(std::move(keysToKeep), std::move(ct));
}

Task<> EncryptedFileStorage::Clear(CancellationToken ct) {
    return _storage.Clear(std::move(ct));
}

// The head carries the counter and key, so the file needs no new encryption under its new name.
void EncryptedFileStorage::Move(const std::string& sourceKey, const std::string& destinationKey) {
    _storage.Move(sourceKey, destinationKey);
}

IStorage::Info EncryptedFileStorage::Stat(const std::string& key) const {
    return _storage.Stat(key);
}

// The image starts empty, so each write gets a fresh counter and key: 5 bytes of content give 37.
ByteStream EncryptedFileStorage::EncryptStreamData(const ByteStream& input) {
    const std::string content = Convert::ToBytes(input);
    const auto image = std::make_shared<std::stringstream>();
    // The temporary stream is destroyed at the end of this statement. Nothing is lost, since
    // Buffer holds no written bytes back, and the image's read position is still at the start.
    EncryptedCTRStream::WriteStream(image)->write(content.data(), std::ssize(content));
    return image;
}

EncryptedFileStorageFactory::EncryptedFileStorageFactory(Log logger, std::string path)
    : _logger(std::move(logger)), _root(std::move(path)) {}

std::shared_ptr<IStorage> EncryptedFileStorageFactory::Create(const std::vector<std::string>& keys) const {
    return std::make_shared<EncryptedFileStorage>(Paths::Under(_root, keys), _logger);
}

} // namespace kestrel::core
