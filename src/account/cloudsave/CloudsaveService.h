#pragma once

#include <map>

#include "account/cloudsave/AuthorizedClient.h"
#include "profile/record/Profile.h"

namespace kestrel::account {

struct ProfileResponse {
    profile::Profile Profile;
    std::string RawProfile; ///< The JSON as it was received.
    std::string ProfileHash;
    DateTime LastUpdated;
    std::optional<int> BackendVersion;
};

struct ProfileHash {
    std::string NewHash;
};

/// The stored profile has a version for which there is no migration.
class UnsupportedProfileVersion : public ArgumentException {
public:
    UnsupportedProfileVersion(std::string json, int version);

    std::string Json;
    int Version;
};

/// Turns the server's envelope into a profile. Version 0, or none, is the game's own format.
struct ProfileResolver {
    /// By version, how to read a profile that is in another format.
    std::map<int, std::function<profile::Profile(const std::string& json)>> Migrations;

    [[nodiscard]] ProfileResponse Deserialize(std::string_view payload) const;
};

/// The copy of the profile that the backend keeps for the player. Nothing is cached, retried or logged.
class ICloudsaveService {
public:
    virtual ~ICloudsaveService() = default;

    /// Nothing when the backend has none.
    virtual Task<std::optional<ProfileResponse>> TryLoadProfile(CancellationToken ct) = 0;
    /// Overwrites whatever is there.
    virtual Task<std::optional<ProfileHash>> WriteProfile(profile::Profile profile, CancellationToken ct) = 0;
};

class CloudsaveService : public ICloudsaveService, public std::enable_shared_from_this<CloudsaveService> {
public:
    explicit CloudsaveService(std::shared_ptr<AuthorizedClient> client) : _client(std::move(client)) {}

    Task<std::optional<ProfileResponse>> TryLoadProfile(CancellationToken ct) override;
    Task<std::optional<ProfileHash>> WriteProfile(profile::Profile profile, CancellationToken ct) override;

private:
    std::shared_ptr<AuthorizedClient> _client;
    ProfileResolver _resolver;
};

/// Bound until start-up has a login. Both operations throw at the call.
class NullCloudsaveService : public ICloudsaveService {
public:
    Task<std::optional<ProfileResponse>> TryLoadProfile(CancellationToken) override { Refuse(); }
    Task<std::optional<ProfileHash>> WriteProfile(profile::Profile, CancellationToken) override { Refuse(); }

private:
    [[noreturn]] static void Refuse() { throw InvalidOperationException("Cloud save is not available yet"); }
};

} // namespace kestrel::account
