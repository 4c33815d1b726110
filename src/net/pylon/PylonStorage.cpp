/*
 * Reads a whole stored value on a worker, and wraps a reader of packaged files so that their
 * contents come out decrypted.
 */
#include "net/pylon/PylonStorage.h"

#include "core/storage/EncryptedCTRStream.h"

namespace kestrel::net {

Task<std::string> ReadStoredBytes(std::shared_ptr<IStorage> storage, std::string key, CancellationToken token) {
    // The lambda owns the storage and the key, because the worker may run it after this call has
    // returned.
    return RunOnWorker(
        [storage = std::move(storage), key = std::move(key)] { return Convert::ToBytes(storage->ReadStream(key)); },
        std::move(token));
}

void NullStorage::ThrowUnreadable() {
    throw NotSupportedException("The null storage keeps nothing to read");
}

EncryptedAssetsReader::EncryptedAssetsReader(std::shared_ptr<IAssetReader> reader) : _reader(std::move(reader)) {
    // Tests the member, as the parameter has already been moved from.
    if (!_reader) {
        throw ArgumentException("reader");
    }
}

ByteStream EncryptedAssetsReader::ReadStream(const std::string& path) const {
    // The file is decrypted in full before a stream over the plain bytes is returned.
    return Convert::ToStream(Convert::ToBytes(*EncryptedCTRStream::ReadStream(_reader->ReadStream(path))));
}

std::string EncryptedAssetsReader::ReadString(const std::string& path) const {
    return Convert::ToString(ReadStream(path));
}

std::shared_ptr<IAssetReader> UseDecryptionIf(std::shared_ptr<IAssetReader> reader, bool enabled) {
    return enabled ? std::make_shared<EncryptedAssetsReader>(std::move(reader)) : reader;
}

} // namespace kestrel::net
