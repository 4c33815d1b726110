#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/storage/Streams.h"
#include "engine/base/DateTime.h"
#include "engine/tasks/Task.h"

namespace kestrel::core {

/// Byte streams under string keys inside one directory. Failures are thrown: FileNotFoundException for a missing key,
/// IOException for the rest. The forms with a token are the asynchronous ones.
/// Use Convert::ToStream and Convert::ToString to put text in and take it out.
class IStorage {
public:
    struct Info {
        DateTime ModifiedUtc;
        std::int64_t Length = 0;
    };

    virtual ~IStorage() = default;

    /// Whether anything has the key: a file, or something else that has its name or stands where its folder should
    /// be, which its read then sets aside as unreadable. False only where nothing is.
    [[nodiscard]] virtual bool Exists(const std::string& key) const = 0;

    virtual Task<ByteStream> ReadStream(std::string key, CancellationToken ct) = 0;
    virtual ByteStream ReadStream(const std::string& key) = 0;

    /// Reads `data` from its position to its end.
    virtual Task<> Write(std::string key, ByteStream data, CancellationToken ct) = 0;
    virtual void Write(const std::string& key, const ByteStream& data) = 0;

    /// However it ends, a kill or a full disk included, the key holds either its old bytes or the new ones.
    virtual Task<> WriteTransactional(std::string key, ByteStream data, CancellationToken ct) = 0;
    virtual void WriteTransactional(const std::string& key, const ByteStream& data) = 0;

    /// A missing key is no failure.
    virtual Task<> Delete(std::string key, CancellationToken ct) = 0;
    virtual void Delete(const std::string& key) = 0;

    /// Deletes every other file directly in the directory, but what was set aside (engine::IsSetAsideName).
    virtual Task<> Prune(std::vector<std::string> keysToKeep, CancellationToken ct) = 0;
    virtual Task<> Clear(CancellationToken ct) = 0;

    /// Replaces the destination.
    virtual void Move(const std::string& sourceKey, const std::string& destinationKey) = 0;
    [[nodiscard]] virtual Info Stat(const std::string& key) const = 0;
};

/// Makes stores for sub-directories of one root. Nothing is created on disk until something is written.
class IStorageFactory {
public:
    virtual ~IStorageFactory() = default;

    [[nodiscard]] virtual std::shared_ptr<IStorage> Create(const std::vector<std::string>& keys) const = 0;
};

} // namespace kestrel::core
