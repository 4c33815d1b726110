/*
 * Loads and saves the player's profile in the cloud through the authorized client. The profile
 * travels as a text inside a JSON envelope, next to its hash, time and version. On loading, the
 * resolver uses the version to choose between a registered migration and the reader for the
 * current format. No body in the answer gives an empty optional, while unreadable content is
 * thrown.
 */
#include "account/cloudsave/CloudsaveService.h"

#include "core/json/KestrelJson.h"
#include "core/logging/Logs.h"
#include "engine/base/Format.h"

namespace kestrel::account {
namespace {

constexpr const char* ProfilePath = "v1.0/profile";

// `InnerJson` is a string that itself holds JSON, so reading a profile takes two parses: one for
// this envelope and one for the text within.
struct RawProfileResponse {
    std::string InnerJson;
    std::string Hash;
    DateTime LastUpdated;
    std::optional<int> Version;

    void Describe(auto& field) {
        field("profile", InnerJson);
        field("hash", Hash);
        field("updated", LastUpdated);
        field("version", Version);
    }
};

struct RawProfileOverwriteRequest {
    std::string InnerJson;

    void Describe(auto& field) { field("profile", InnerJson); }
};

struct RawProfileHash {
    std::string NewHash;

    void Describe(auto& field) { field("hash", NewHash); }
};

std::string NotEmpty(std::string text) {
    if (text.empty()) {
        throw ArgumentException("argument cannot be null nor empty");
    }
    return text;
}

/// The backend keeps the profile as the device wrote it, so it is read as the device reads its own file.
profile::Profile ReadCopy(std::string_view json) {
    std::vector<std::string> mended;
    profile::Profile copy = profile::Profile::FromStoredText(json, mended, "Cloud-save profile");
    for (const std::string& line : mended) {
        Logs::Profile().Warning(line);
    }
    return copy;
}

// Turns a ParseException into an ArgumentException that carries the original as its cause; other
// exceptions pass through unchanged.
template <class Read>
auto ReadInput(Read read) {
    try {
        return read();
    } catch (const core::ParseException&) {
        throw ArgumentException("Could not deserialize input", std::current_exception());
    }
}

} // namespace

// The base class is initialized before the members, so `json` is still intact when the message is
// formatted and is moved into `Json` afterwards.
UnsupportedProfileVersion::UnsupportedProfileVersion(std::string json, int version)
    : ArgumentException(
          Format("Could not deserialize the profile version '{0}' received from the backend.\n{1}\nThe save "
                 "file might have been restored from a newer version and the user should update the app",
                 version, json)),
      Json(std::move(json)),
      Version(version) {}

ProfileResponse ProfileResolver::Deserialize(std::string_view payload) const {
    const auto raw = FromJson<RawProfileResponse>(Json::Parse(payload));
    const auto migration = raw.Version ? Migrations.find(*raw.Version) : Migrations.end();
    // A missing version counts as 0, and 0 without a migration means the current format. So an
    // absent version is read directly, while version 3 with no migration for it is refused.
    // `*raw.Version` can be read here because a value other than 0 means that it is present.
    if (migration == Migrations.end() && raw.Version.value_or(0) != 0) {
        throw UnsupportedProfileVersion(raw.InnerJson, *raw.Version);
    }
    // The elements of a braced list are evaluated from left to right, so the profile is read
    // before the text and the hash are checked for being empty.
    return {migration != Migrations.end() ? migration->second(raw.InnerJson)
                                          : ReadInput([&] { return ReadCopy(raw.InnerJson); }),
            NotEmpty(raw.InnerJson), NotEmpty(raw.Hash), raw.LastUpdated, raw.Version};
}

Task<std::optional<ProfileResponse>> CloudsaveService::TryLoadProfile(CancellationToken ct) {
    const auto body = co_await _client->Get(ProfilePath, ct);
    co_return body ? std::optional(_resolver.Deserialize(*body)) : std::nullopt;
}

Task<std::optional<ProfileHash>> CloudsaveService::WriteProfile(profile::Profile profile, CancellationToken ct) {
    const auto body = co_await _client->PostJson(KestrelJson::Serialize(RawProfileOverwriteRequest{profile.ToText()}),
                                                 ProfilePath, ct);
    // The save succeeded but the answer had no body, so there is no hash to return; a failure
    // status has already thrown in the client.
    if (!body) {
        co_return std::nullopt;
    }
    co_return ProfileHash{NotEmpty(ReadInput([&] { return KestrelJson::Deserialize<RawProfileHash>(*body); }).NewHash)};
}

} // namespace kestrel::account
