/*
 * Links the platform's sign-in to the backend user and remembers the player's display name.
 * AuthBridgeUser uses an IAuthBridge for the login and an IStorage for the name, and keeps the
 * result in _userData. The bridge turns platform credentials into backend ones, then either
 * connects them to the current user or logs in as the user who already owns them.
 * SocialAuthFactory builds this chain when consent is given, and LoadAllCachedDataAsync restores
 * the names from storage without asking the platform.
 */
#include "account/social/SocialAuthService.h"

#include "account/auth/AuthExceptions.h"
#include "core/logging/Logs.h"
#include "core/storage/EncryptedFileStorage.h"
#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "engine/base/Strings.h"

namespace kestrel::account {

SocialUserData::SocialUserData(std::string userName) : UserName(std::move(userName)) {
    if (UserName.empty()) {
        throw ArgumentException("string cannot be empty");
    }
}

SocialAuthGooglePlayBridge::SocialAuthGooglePlayBridge(std::shared_ptr<GooglePlayGamesAuthentication> auth,
                                                       std::shared_ptr<IAuthService> service)
    : _auth(std::move(auth)), _service(std::move(service)) {
    if (!_auth->IsAvailable()) {
        throw InvalidOperationException("SocialAuthGooglePlayBridge is not available");
    }
}

Task<SocialLogin> SocialAuthGooglePlayBridge::LoginAsync(CancellationToken ct) {
    try {
        const SocialLogin login = co_await AskPlatform(ct);
        co_await _service->ConnectProvider(login.Credentials, ct);
        co_return login;
    } catch (const ProviderConflictException&) {
        // The failed connect has spent its code, so the login below needs a new one.
    }
    // Sits after the handler because co_await is not allowed inside a catch block. The current
    // user is unloaded before the login as the other one. The second AskPlatform skips
    // ManualLogin, since the first has left _credentials filled.
    co_await _service->Unload(ct);
    const SocialLogin login = co_await AskPlatform(ct);
    co_await _service->LoginWithProvider(login.Credentials, ct);
    co_return login;
}

Task<> SocialAuthGooglePlayBridge::Disconnect(CancellationToken ct) {
    // The backend goes first: if it fails, the platform credentials stay and IsConnected remains
    // true.
    co_await _service->DisconnectProvider(Source(), ct);
    _auth->Disconnect();
}

Task<SocialLogin> SocialAuthGooglePlayBridge::AskPlatform(CancellationToken ct) {
    const GooglePlayGamesCredentials credentials = co_await _auth->RequestCredentials(ct);
    co_return SocialLogin{credentials.UserName, AuthProviderCredentials::ForPlay(credentials.AuthToken)};
}

AuthBridgeUser::AuthBridgeUser(std::shared_ptr<IAuthBridge> bridge, std::shared_ptr<IStorage> storage)
    : _bridge(std::move(bridge)), _storage(std::move(storage)) {
    if (_bridge->Source().ID.empty()) {
        throw ArgumentException("source id cannot be empty");
    }
}

std::string AuthBridgeUser::StorageKey() const {
    // An ID such as a-b gives the key a_b_user_name. With a different scheme, names already stored
    // would no longer be found.
    return Strings::Replace(Source().ID, "-", "_") + "_user_name";
}

Task<std::optional<SocialUserData>> AuthBridgeUser::TryLoadCachedDataAsync(CancellationToken ct) {
    std::string name;
    try {
        name = Convert::ToString(co_await _storage->ReadStream(StorageKey(), ct));
    } catch (const FileNotFoundException&) {
    } catch (const UnreadableFileException& error) {
        Logs::SocialAuth().WarningFormat("The stored player name could not be read, so there is none: {0}", error);
    }
    // A missing file, an unreadable one and an empty one all end here; Rename would throw for an
    // empty name.
    if (name.empty()) {
        co_return std::nullopt;
    }
    Rename(name);
    co_return _userData;
}

Task<SocialLogin> AuthBridgeUser::StartLoginFlow(CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    const SocialLogin login = co_await _bridge->LoginAsync(ct);
    // Written before _userData changes, so a failed write leaves the name in memory as it was,
    // although the bridge has already logged in.
    co_await _storage->Write(StorageKey(), Convert::ToStream(login.DisplayName), ct);
    Rename(login.DisplayName);
    co_return login;
}

Task<> AuthBridgeUser::DisconnectAsync(CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    // Both are awaited together, and _userData is cleared only when both succeed.
    co_await WhenAll(_bridge->Disconnect(ct), _storage->Delete(StorageKey(), ct));
    _userData.reset();
}

void AuthBridgeUser::Rename(std::string name) {
    // Throws for an empty name before _userData is touched.
    SocialUserData renamed(std::move(name));
    if (_userData) {
        renamed.CachedProfilePicture = _userData->CachedProfilePicture;
        renamed.CachedFriends = _userData->CachedFriends;
    }
    _userData = std::move(renamed);
}

Task<> ISocialAuthService::LoadAllCachedDataAsync(CancellationToken ct) const {
    ct.ThrowIfCancellationRequested();
    std::vector<Task<>> loads;
    for (const auto& user : Users()) {
        loads.push_back(WithoutResult(user->TryLoadCachedDataAsync(ct)));
    }
    co_await WhenAll(std::move(loads));
}

SocialAuthService::SocialAuthService(UserList users) : _users(std::move(users)) {
    // LoadAllCachedDataAsync dereferences each entry, so nulls are refused here.
    if (std::ranges::count(_users, nullptr) > 0) {
        throw ArgumentException("cannot contain null");
    }
}

std::shared_ptr<ISocialAuthService> SocialAuthFactory::CreateProvider(bool userConsentGiven,
                                                                      std::shared_ptr<IAuthService> authService) {
    ISocialAuthService::UserList users;
    if (userConsentGiven) {
        const Log& log = Logs::SocialAuth();
        const auto folder = PerGame<Application>().DataFolder / "enc" / "social_auth";
        // The bridge's constructor throws when Sdk is null, so GameServices must be filled in
        // before this is called with consent.
        const auto platform = std::make_shared<GooglePlayGamesAuthentication>(log, PerGame<GameServices>().Sdk);
        users.push_back(std::make_shared<AuthBridgeUser>(
            std::make_shared<SocialAuthGooglePlayBridge>(platform, std::move(authService)),
            std::make_shared<EncryptedFileStorage>(folder.string(), log, StoredFileBound::Login)));
    }
    return std::make_shared<SocialAuthService>(std::move(users));
}

} // namespace kestrel::account
