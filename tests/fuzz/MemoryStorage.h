/*
 * Keeps files as byte strings in a map and serves the whole storage interface from it. The calls
 * that return a task do their work before they return and ignore their cancellation token, mostly
 * by handing over to the overload without one. Callers can fill or inspect the map directly.
 */
#pragma once

#include "core/storage/IStorage.h"
#include "engine/base/Exception.h"

#include <map>

namespace kestrel::fuzz {

/// A store in memory, so that a reader meets its input as it would meet a file, without the disk. Every call finishes
/// at once.
class MemoryStorage final : public IStorage {
public:
    std::map<std::string, std::string, std::less<>> Files;

    [[nodiscard]] bool Exists(const std::string& key) const override { return Files.contains(key); }
    Task<ByteStream> ReadStream(std::string key, CancellationToken) override {
        try {
            // One argument picks the synchronous overload below.
            return TaskFromResult(ReadStream(key));
        } catch (const std::exception&) {
            // A missing file comes out of the task, with its original type, and not out of the
            // call itself.
            return TaskFromException<ByteStream>(std::current_exception());
        }
    }
    ByteStream ReadStream(const std::string& key) override {
        const auto found = Files.find(key);
        if (found == Files.end()) {
            throw FileNotFoundException("no file " + key);
        }
        return Convert::ToStream(found->second);
    }
    Task<> Write(std::string key, ByteStream data, CancellationToken) override {
        Write(key, data);
        return CompletedTask();
    }
    void Write(const std::string& key, const ByteStream& data) override { Files[key] = Convert::ToBytes(data); }
    // An assignment in memory has no half-written state on disk to guard against, so this is a
    // plain write.
    Task<> WriteTransactional(std::string key, ByteStream data, CancellationToken ct) override {
        return Write(std::move(key), std::move(data), std::move(ct));
    }
    void WriteTransactional(const std::string& key, const ByteStream& data) override { Write(key, data); }
    Task<> Delete(std::string key, CancellationToken) override {
        Delete(key);
        return CompletedTask();
    }
    // Deleting a key that is not there does nothing.
    void Delete(const std::string& key) override { Files.erase(key); }
    Task<> Prune(std::vector<std::string> keysToKeep, CancellationToken) override {
        // An empty list of keys removes every file; a listed key that is not stored is ignored.
        std::erase_if(Files,
                      [&](const auto& file) { return std::ranges::find(keysToKeep, file.first) == keysToKeep.end(); });
        return CompletedTask();
    }
    Task<> Clear(CancellationToken) override {
        Files.clear();
        return CompletedTask();
    }
    void Move(const std::string& sourceKey, const std::string& destinationKey) override {
        // The right side is evaluated first, so a missing source throws before an entry for the
        // destination is made. An existing destination is overwritten.
        Files[destinationKey] = ReadAll(sourceKey);
        Files.erase(sourceKey);
    }
    [[nodiscard]] Info Stat(const std::string& key) const override {
        // The time is the same for every file, which keeps results repeatable; the size is in
        // bytes, and a missing key throws.
        return {DateTime::UnixEpoch(), static_cast<std::int64_t>(ReadAll(key).size())};
    }

private:
    [[nodiscard]] const std::string& ReadAll(const std::string& key) const {
        const auto found = Files.find(key);
        if (found == Files.end()) {
            throw FileNotFoundException("no file " + key);
        }
        return found->second;
    }
};

} // namespace kestrel::fuzz
