/*
 * Carries the parts of the record store that need no record type: deleting, clearing, writing
 * bytes and handling failed reads. The typed reads and writes in the header call these helpers and
 * share the cache with them.
 */
#include "net/pylon/DefaultStateManager.h"

namespace kestrel::net {

Task<> DefaultStateManager::Delete(const std::string& key, CancellationToken token) {
    // The null entry stays in the cache, so a later read gives no value, not the fallback, and
    // does not go to the storage.
    _cache.insert_or_assign(key, Entry{typeid(void), nullptr});
    return _storage->Delete(key, std::move(token));
}

Task<> DefaultStateManager::Clear(CancellationToken token) {
    _cache.clear();
    return _storage->Prune({}, std::move(token));
}

bool DefaultStateManager::LogReadFailure(const std::string& key, std::string_view lead) const {
    try {
        // Rethrows the exception in flight to sort it by type, so this may only be called from
        // inside a catch block.
        throw;
    } catch (const ParsingException& error) {
        _logger.Warning("Configuration file is not valid json: " + key + ", returning fallback: " + error.what());
        // True lets the reader delete the file; after other failures it is kept, as its content
        // may be sound.
        return true;
    } catch (const std::exception& error) {
        _logger.ErrorFormat("Error reading configuration: {0}, returning fallback with this error {1} {2}", key, lead,
                            error);
        return false;
    }
}

void DefaultStateManager::Rewrite(const std::string& key, const std::string& bytes) const {
    try {
        _storage->WriteTransactional(key, Convert::ToStream(bytes));
    } catch (const IOException&) {
        // Told of again at the next start, and written at the next change.
    }
}

void DefaultStateManager::Forget(const std::string& key) const {
    try {
        _storage->Delete(key);
    } catch (const IOException&) {
    }
}

Task<> DefaultStateManager::WriteBytes(const std::string& key, std::string bytes, CancellationToken token) {
    try {
        return _storage->WriteTransactional(key, Convert::ToStream(std::move(bytes)), std::move(token));
    } catch (const std::exception& error) {
        _logger.ErrorFormat("Error writing configuration: {0} with this error message: {1}", key, error);
        // Write has already cached the value, so a throw here is logged and the caller gets a
        // finished task.
        _logger.Exception(error);
        return CompletedTask();
    }
}

} // namespace kestrel::net
