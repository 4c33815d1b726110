#pragma once

#include <map>
#include <typeindex>

#include "core/logging/Log.h"
#include "core/storage/IStorage.h"
#include "net/pylon/PylonJson.h"
#include "net/pylon/PylonStorage.h"

namespace kestrel::net {

/// Small records under keys, one JSON file each, cached for the life of the manager. A read never fails: a missing or
/// broken file gives the fallback, and a broken one is deleted; a field that cannot be read reads as its default, with
/// one warning, and the file is written again as read. For the main thread.
class DefaultStateManager : public std::enable_shared_from_this<DefaultStateManager> {
public:
    DefaultStateManager(Log logger, std::shared_ptr<IStorage> storage)
        : _logger(std::move(logger)), _storage(std::move(storage)) {}

    template <class T>
    std::optional<T> Read(const std::string& key, std::optional<T> fallback) {
        try {
            if (_cache.contains(key)) {
                return Cached(key, fallback);
            }
            const std::string bytes = Convert::ToBytes(_storage->ReadStream(key));
            std::vector<std::string> mended;
            std::optional<T> value = Parse<T>(key, bytes, mended);
            if (!mended.empty()) {
                Rewrite(key, PylonJson::Serialize(value));
            }
            return value;
        } catch (const FileNotFoundException&) {
            _logger.Warning("Configuration file not found: " + key + ", returning fallback");
        } catch (const std::exception&) {
            if (LogReadFailure(key, "message:")) {
                Forget(key);
            }
        }
        return fallback;
    }

    template <class T>
    Task<std::optional<T>> Read(std::string key, std::optional<T> fallback, CancellationToken token) {
        bool unreadable = false;
        try {
            const std::string bytes = _cache.contains(key) ? "" : co_await ReadStoredBytes(_storage, key, token);
            // Asked after the wait too: a write made meanwhile is newer than these bytes.
            if (_cache.contains(key)) {
                co_return Cached(key, fallback);
            }
            if (!bytes.empty()) {
                std::vector<std::string> mended;
                std::optional<T> value = Parse<T>(key, bytes, mended);
                if (!mended.empty()) {
                    Rewrite(key, PylonJson::Serialize(value));
                }
                co_return value;
            }
            _logger.Warning("Configuration file was empty: " + key + ", returning fallback");
        } catch (const FileNotFoundException&) {
            // The usual state of a record that was never written.
        } catch (const std::exception&) {
            unreadable = LogReadFailure(key, "message");
        }
        if (unreadable) {
            Forget(key);
        }
        co_return fallback;
    }

    /// Later reads see the value even if the file cannot be written.
    template <class T>
    Task<> Write(const std::string& key, const std::optional<T>& value, CancellationToken token) {
        _cache.insert_or_assign(key, Entry{typeid(T), value ? std::make_shared<T>(*value) : nullptr});
        return WriteBytes(key, PylonJson::Serialize(value), std::move(token));
    }

    Task<> Delete(const std::string& key, CancellationToken token);
    Task<> Clear(CancellationToken token);

private:
    struct Entry {
        std::type_index Type;
        std::shared_ptr<const void> Value; ///< Null for a record that is known to be absent.
    };

    template <class T>
    std::optional<T> Cached(const std::string& key, const std::optional<T>& fallback) const {
        const Entry& entry = _cache.at(key);
        if (!entry.Value) {
            return std::nullopt;
        }
        return entry.Type == typeid(T) ? *static_cast<const T*>(entry.Value.get()) : fallback;
    }

    /// A field that cannot be read reads as its default, with one warning.
    template <class T>
    std::optional<T> Parse(const std::string& key, std::string_view bytes, std::vector<std::string>& mended) {
        std::optional<T> value = PylonJson::DeserializeStored<T>(bytes, "Stored configuration " + key, mended);
        for (const std::string& line : mended) {
            _logger.Warning(line);
        }
        _cache.insert_or_assign(key, Entry{typeid(T), value ? std::make_shared<T>(*value) : nullptr});
        return value;
    }

    /// Logs the exception being handled, and says whether it was the file's content that could not be read.
    bool LogReadFailure(const std::string& key, std::string_view lead) const;
    /// A file whose damage has been told of is written again as it was read, or deleted, so that it is told of once.
    void Rewrite(const std::string& key, const std::string& bytes) const;
    void Forget(const std::string& key) const;
    Task<> WriteBytes(const std::string& key, std::string bytes, CancellationToken token);

    Log _logger;
    std::shared_ptr<IStorage> _storage;
    std::map<std::string, Entry> _cache;
};

} // namespace kestrel::net
