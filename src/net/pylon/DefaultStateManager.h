#pragma once

#include <map>
#include <typeindex>

#include "core/logging/Log.h"
#include "core/storage/IStorage.h"
#include "net/pylon/PylonJson.h"
#include "net/pylon/PylonStorage.h"

namespace kestrel::net {

/// Small records under keys, one JSON file each, cached for the life of the manager. A read never fails: a missing or
/// broken file gives the fallback. For the main thread.
class DefaultStateManager : public std::enable_shared_from_this<DefaultStateManager> {
public:
    DefaultStateManager(Log logger, std::shared_ptr<IStorage> storage)
        : _logger(std::move(logger)), _storage(std::move(storage)) {}

    template <class T>
    std::optional<T> Read(const std::string& key, std::optional<T> fallback) {
        try {
            return _cache.contains(key) ? Cached(key, fallback)
                                        : Parse<T>(key, Convert::ToBytes(_storage->ReadStream(key)));
        } catch (const FileNotFoundException&) {
            _logger.Warning("Configuration file not found: " + key + ", returning fallback");
        } catch (const std::exception&) {
            LogReadFailure(key, "message:");
        }
        return fallback;
    }

    template <class T>
    Task<std::optional<T>> Read(std::string key, std::optional<T> fallback, CancellationToken token) {
        try {
            const std::string bytes = _cache.contains(key) ? "" : co_await ReadStoredBytes(_storage, key, token);
            // Asked after the wait too: a write made meanwhile is newer than these bytes.
            if (_cache.contains(key)) {
                co_return Cached(key, fallback);
            }
            if (!bytes.empty()) {
                co_return Parse<T>(key, bytes);
            }
            _logger.Warning("Configuration file was empty: " + key + ", returning fallback");
        } catch (const FileNotFoundException&) {
            // The usual state of a record that was never written.
        } catch (const std::exception&) {
            LogReadFailure(key, "message");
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

    template <class T>
    std::optional<T> Parse(const std::string& key, std::string_view bytes) {
        std::optional<T> value = PylonJson::Deserialize<T>(bytes);
        _cache.insert_or_assign(key, Entry{typeid(T), value ? std::make_shared<T>(*value) : nullptr});
        return value;
    }

    /// Logs the exception being handled.
    void LogReadFailure(const std::string& key, std::string_view lead) const;
    Task<> WriteBytes(const std::string& key, std::string bytes, CancellationToken token);

    Log _logger;
    std::shared_ptr<IStorage> _storage;
    std::map<std::string, Entry> _cache;
};

} // namespace kestrel::net
