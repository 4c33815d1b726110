#pragma once

#include "account/auth/AuthRecords.h"
#include "core/logging/Log.h"
#include "core/storage/IStorage.h"

namespace kestrel::account {

class IAuthStorage {
public:
    virtual ~IAuthStorage() = default;

    /// The invalid identity when none is stored.
    virtual Task<AuthStoredIdentity> FetchIdentity(CancellationToken ct) = 0;
    virtual Task<> StoreIdentity(AuthStoredIdentity identity, CancellationToken ct) = 0;
    virtual Task<> Clear(CancellationToken ct) = 0;
};

/// The file "identity". One that is not JSON is logged and counts as absent.
class AuthPersistentStorage : public IAuthStorage, public std::enable_shared_from_this<AuthPersistentStorage> {
public:
    AuthPersistentStorage(Log logger, std::shared_ptr<IStorage> storage)
        : _logger(std::move(logger)), _storage(std::move(storage)) {}

    Task<AuthStoredIdentity> FetchIdentity(CancellationToken ct) override;
    Task<> StoreIdentity(AuthStoredIdentity identity, CancellationToken ct) override;
    Task<> Clear(CancellationToken ct) override { return _storage->Clear(std::move(ct)); }

private:
    Log _logger;
    std::shared_ptr<IStorage> _storage;
};

/// Reads the inner storage once, and keeps a stored identity even when writing it fails.
class AuthCachingStorage : public IAuthStorage, public std::enable_shared_from_this<AuthCachingStorage> {
public:
    explicit AuthCachingStorage(std::shared_ptr<IAuthStorage> inner) : _inner(std::move(inner)) {}

    Task<AuthStoredIdentity> FetchIdentity(CancellationToken ct) override;
    Task<> StoreIdentity(AuthStoredIdentity identity, CancellationToken ct) override;
    Task<> Clear(CancellationToken ct) override;

private:
    std::shared_ptr<IAuthStorage> _inner;
    std::optional<AuthStoredIdentity> _copy;
};

/// Falls back on an older storage until an identity is stored in the primary one.
class AuthMigratingStorage : public IAuthStorage, public std::enable_shared_from_this<AuthMigratingStorage> {
public:
    AuthMigratingStorage(std::shared_ptr<IAuthStorage> primary, std::shared_ptr<IAuthStorage> migrateFrom)
        : _primary(std::move(primary)), _migrateFrom(std::move(migrateFrom)) {}

    Task<AuthStoredIdentity> FetchIdentity(CancellationToken ct) override;
    Task<> StoreIdentity(AuthStoredIdentity identity, CancellationToken ct) override {
        return _primary->StoreIdentity(std::move(identity), std::move(ct));
    }
    Task<> Clear(CancellationToken ct) override { return WhenAll(_primary->Clear(ct), _migrateFrom->Clear(ct)); }

private:
    std::shared_ptr<IAuthStorage> _primary;
    std::shared_ptr<IAuthStorage> _migrateFrom;
};

/// Keeps the identity in "auth/<Workspace>" of the data folder, readable by the player's account alone.
struct PersistentStorageBuilder {
    std::string Workspace = "default";

    [[nodiscard]] std::shared_ptr<IAuthStorage> Build(const Log& logger) const;
};

} // namespace kestrel::account
