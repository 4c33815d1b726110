/*
 * Keeps the player's login on the device behind one interface with several layers: a file, an
 * optional fallback on an older storage, and a copy held in memory. A read goes down the layers
 * until one has an answer, while a write ends in the primary storage. A file that is absent or
 * damaged yields the invalid identity instead of an exception, so callers have to test what they
 * get. The builder prepares the folders before it hands out the file layer.
 */
#include "account/auth/AuthStorage.h"

#include "account/auth/AuthJson.h"
#include "core/storage/FileStorage.h"
#include "core/storage/Paths.h"
#include "engine/base/Application.h"
#include "engine/base/Runtime.h"

namespace kestrel::account {
namespace {

constexpr const char* IdentityKey = "identity";

} // namespace

Task<AuthStoredIdentity> AuthPersistentStorage::FetchIdentity(CancellationToken ct) {
    // The failures caught below all end in the invalid identity at the bottom; any other exception
    // reaches the caller.
    try {
        std::vector<std::string> mended;
        AuthStoredIdentity identity = AuthJson::DeserializeStored<AuthStoredIdentity>(
            Convert::ToBytes(co_await _storage->ReadStream(IdentityKey, ct)), mended);
        for (const std::string& line : mended) {
            _logger.Warning(line);
        }
        co_return identity;
    } catch (const FileNotFoundException&) {
        // A first launch.
    } catch (const UnreadableFileException& error) {
        _logger.WarningFormat("The stored identity could not be read, so there is none: {0}", error);
    } catch (const ParseException& error) {
        _logger.ErrorFormat("Failed parsing stored identity, error was: ({0})", error);
    } catch (const JsonNullRecordException& error) {
        // A file that holds null is damaged as much as one that is not JSON.
        _logger.ErrorFormat("Failed parsing stored identity, error was: ({0})", error);
    }
    co_return AuthStoredIdentity::Invalid();
}

Task<> AuthPersistentStorage::StoreIdentity(AuthStoredIdentity identity, CancellationToken ct) {
    return _storage->WriteTransactional(IdentityKey, Convert::ToStream(AuthJson::Serialize(identity)), std::move(ct));
}

Task<AuthStoredIdentity> AuthCachingStorage::FetchIdentity(CancellationToken ct) {
    // An invalid identity is cached like a valid one, so a missing file is looked up once. If the
    // inner read throws, `_copy` stays empty and the next call tries again.
    if (!_copy) {
        _copy = co_await _inner->FetchIdentity(ct);
    }
    co_return *_copy;
}

Task<> AuthCachingStorage::StoreIdentity(AuthStoredIdentity identity, CancellationToken ct) {
    _copy = identity;
    return _inner->StoreIdentity(std::move(identity), std::move(ct));
}

Task<> AuthCachingStorage::Clear(CancellationToken ct) {
    _copy.reset();
    return _inner->Clear(std::move(ct));
}

Task<AuthStoredIdentity> AuthMigratingStorage::FetchIdentity(CancellationToken ct) {
    // The order decides: a valid identity in the primary storage hides the older one. One found in
    // the older storage is returned without being copied over; the primary gets it when
    // StoreIdentity is next called.
    for (const auto& storage : {_primary, _migrateFrom}) {
        if (AuthStoredIdentity identity = co_await storage->FetchIdentity(ct); identity.IsValid()) {
            co_return identity;
        }
    }
    co_return AuthStoredIdentity::Invalid();
}

std::shared_ptr<IAuthStorage> PersistentStorageBuilder::Build(const Log& logger) const {
    namespace fs = std::filesystem;
    const fs::path root = PerGame<Application>().DataFolder / "auth";
    const fs::path folder = Paths::Join({root.string(), Workspace});
    // The parent has to come first: with the workspace "default" the levels are "auth" and then
    // "auth/default".
    for (const fs::path& level : {root, folder}) {
        // A folder that cannot be made shows when the identity is stored; start-up goes on without one.
        std::error_code ignored;
        try {
            // What stood in the folder's way held no identity that the game can read.
            if (const std::optional<fs::path> aside = MakeStoredFolder(level)) {
                logger.WarningFormat("The stored identity could not be read, so there is none: what stood at {0}, "
                                     "where its folder goes, is kept as {1}",
                                     level.string(), aside->filename().string());
            }
        } catch (const IOException&) {
            continue;
        }
        // Replaces the mode by access for the owner alone (0700 on POSIX), also on a folder that
        // existed before. This overload reports a failure through `ignored` instead of throwing.
        fs::permissions(level, fs::perms::owner_all, ignored);
    }
    return std::make_shared<AuthPersistentStorage>(
        logger, std::make_shared<FileStorage>(folder.string(), logger, StoredFileBound::Login));
}

} // namespace kestrel::account
