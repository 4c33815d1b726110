#pragma once

// Connects the platform's account to the player's backend user, and keeps the platform's display name on the device.

#include "account/auth/IAuthService.h"
#include "account/social/PlatformSignIn.h"
#include "core/storage/IStorage.h"

namespace kestrel::engine {
class Texture;
}

namespace kestrel::account {

/// Null when there is none.
using ProfilePicture = std::shared_ptr<Texture>;
using FriendList = std::optional<std::vector<IGameServicesSdk::Player>>;

struct SocialUserData {
    /// Throws ArgumentException for an empty name.
    explicit SocialUserData(std::string userName);

    std::string UserName;
    ProfilePicture CachedProfilePicture;
    FriendList CachedFriends;
};

struct SocialLogin {
    std::string DisplayName;
    AuthProviderCredentials Credentials;
};

/// The platform and backend work of one kind of login.
class IAuthBridge {
public:
    virtual ~IAuthBridge() = default;

    [[nodiscard]] virtual AuthProvider Source() const = 0;
    virtual Task<SocialLogin> LoginAsync(CancellationToken ct) = 0;
    virtual Task<> Disconnect(CancellationToken ct) = 0;

    // No platform of this game offers these two.
    virtual Task<FriendList> TryLoadFriendsAsync(CancellationToken) { return TaskFromResult(FriendList()); }
    virtual Task<ProfilePicture> TryLoadProfileImageAsync(CancellationToken) {
        return TaskFromResult(ProfilePicture());
    }
};

/// When the platform's account already belongs to another backend user, the device becomes that user.
class SocialAuthGooglePlayBridge : public IAuthBridge, public std::enable_shared_from_this<SocialAuthGooglePlayBridge> {
public:
    SocialAuthGooglePlayBridge(std::shared_ptr<GooglePlayGamesAuthentication> auth,
                               std::shared_ptr<IAuthService> service);

    [[nodiscard]] AuthProvider Source() const override { return AuthProvider::Play(); }
    Task<SocialLogin> LoginAsync(CancellationToken ct) override;
    Task<> Disconnect(CancellationToken ct) override;

private:
    Task<SocialLogin> AskPlatform(CancellationToken ct);

    std::shared_ptr<GooglePlayGamesAuthentication> _auth;
    std::shared_ptr<IAuthService> _service;
};

class ISocialUser {
public:
    virtual ~ISocialUser() = default;

    [[nodiscard]] virtual AuthProvider Source() const = 0;
    /// Nothing while nobody is connected.
    [[nodiscard]] virtual std::optional<SocialUserData> UserData() const = 0;
    virtual Task<std::optional<SocialUserData>> TryLoadCachedDataAsync(CancellationToken ct) = 0;
    virtual Task<SocialLogin> StartLoginFlow(CancellationToken ct) = 0;
    virtual Task<ProfilePicture> TryLoadProfileImageAsync(CancellationToken ct) = 0;
    virtual Task<FriendList> TryLoadFriendsAsync(CancellationToken ct) = 0;
    virtual Task<> DisconnectAsync(CancellationToken ct) = 0;
};

class AuthBridgeUser : public ISocialUser, public std::enable_shared_from_this<AuthBridgeUser> {
public:
    AuthBridgeUser(std::shared_ptr<IAuthBridge> bridge, std::shared_ptr<IStorage> storage);

    [[nodiscard]] std::string StorageKey() const;

    [[nodiscard]] AuthProvider Source() const override { return _bridge->Source(); }
    [[nodiscard]] std::optional<SocialUserData> UserData() const override { return _userData; }
    Task<std::optional<SocialUserData>> TryLoadCachedDataAsync(CancellationToken ct) override;
    Task<SocialLogin> StartLoginFlow(CancellationToken ct) override;
    Task<ProfilePicture> TryLoadProfileImageAsync(CancellationToken ct) override {
        return _bridge->TryLoadProfileImageAsync(std::move(ct));
    }
    Task<FriendList> TryLoadFriendsAsync(CancellationToken ct) override {
        return _bridge->TryLoadFriendsAsync(std::move(ct));
    }
    Task<> DisconnectAsync(CancellationToken ct) override;

private:
    /// The picture and the friends stay.
    void Rename(std::string name);

    std::shared_ptr<IAuthBridge> _bridge;
    std::shared_ptr<IStorage> _storage;
    std::optional<SocialUserData> _userData;
};

class ISocialAuthService {
public:
    using UserList = std::vector<std::shared_ptr<ISocialUser>>;

    virtual ~ISocialAuthService() = default;

    /// One for each login that the build offers.
    [[nodiscard]] virtual const UserList& Users() const = 0;
    /// Loads every user's cached name side by side.
    Task<> LoadAllCachedDataAsync(CancellationToken ct) const;
};

class SocialAuthService : public ISocialAuthService {
public:
    explicit SocialAuthService(UserList users);

    [[nodiscard]] const UserList& Users() const override { return _users; }

private:
    UserList _users;
};

/// Stands in until the social login step binds the real service, and for good while the feature is off: nothing to
/// link.
class NullSocialAuthService : public ISocialAuthService {
public:
    [[nodiscard]] const UserList& Users() const override { return _none; }

private:
    UserList _none;
};

struct SocialAuthFactory {
    /// Without consent, a service with no users.
    [[nodiscard]] static std::shared_ptr<ISocialAuthService> CreateProvider(bool userConsentGiven,
                                                                            std::shared_ptr<IAuthService> authService);
};

} // namespace kestrel::account
