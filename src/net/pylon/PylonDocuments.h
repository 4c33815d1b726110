#pragma once

// The JSON documents of the game-data service, Pylon. A null text reads as an empty one.

#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Namespaces.h"
#include "engine/base/OrderedMap.h"
#include "gamedata/Details.h"
#include "net/pylon/PylonIdentifiers.h"

namespace kestrel::net {

/// Spelled as on the wire.
enum class ManifestLifecycle { unknown, planned, testing, development, qa, production, deprecated, canceled, retired };
BOOST_DESCRIBE_ENUM(ManifestLifecycle, unknown, planned, testing, development, qa, production, deprecated, canceled,
                    retired)

struct BundlesVersion {
    std::string BuildIdentifier;
    std::string ContentTag;

    void Describe(auto& field) {
        field("buildIdentifier", BuildIdentifier);
        field("contentTag", ContentTag);
    }
};

/// Tells one build which game data is current and which servers and pages to use.
struct ClientManifest {
    std::string Game;
    std::string Secret;
    std::string Version;
    std::string Platform;
    ManifestLifecycle Lifecycle = ManifestLifecycle::unknown;
    std::string Gamedata; ///< The key of the current set.
    std::vector<BundlesVersion> Bundles;
    OrderedMap<std::string, std::string> Services;
    OrderedMap<std::string, std::string> Metadata;

    [[nodiscard]] bool IsValid() const;
    /// Empty for a build that is not listed.
    [[nodiscard]] std::string GetBundlesContentTag(std::string_view buildIdentifier) const;

    void Describe(auto& field) {
        field("game", Game);
        field("secret", Secret);
        field("version", Version);
        field("platform", Platform);
        field("lifecycle", Lifecycle);
        field("gamedata", Gamedata);
        field("addressables", Bundles);
        field("services", Services);
        field("metadata", Metadata);
    }
};

struct GamedataManifestObject {
    std::string Filename;
    std::string Key;

    [[nodiscard]] std::string ToString() const { return Filename + "/" + Key; }
    bool operator==(const GamedataManifestObject&) const = default;

    void Describe(auto& field) {
        field("filename", Filename);
        field("key", Key);
    }
};

/// Lists the documents of one set of game data, with their digests.
struct GamedataManifest {
    std::string Game;
    std::string Version;
    std::string VariantName;
    std::string ExperimentName;
    OrderedMap<std::string, GamedataManifestObject> Objects;

    [[nodiscard]] bool IsValid() const { return !Game.empty() && !Version.empty(); }
    [[nodiscard]] const std::string& Variant() const { return VariantName.empty() ? ExperimentName : VariantName; }

    void Describe(auto& field) {
        field("game", Game);
        field("version", Version);
        field("variant", VariantName);
        field("experiment", ExperimentName);
        field("objects", Objects);
    }
};

struct GamedataSet {
    GamedataIdentifier Identifier;
    GamedataManifest Manifest;

    /// In the order of the manifest.
    [[nodiscard]] std::vector<GamedataObjectIdentifier> AllObjects() const;
    /// Throws ValidationException for a name that the set lacks.
    [[nodiscard]] GamedataObjectIdentifier Object(const std::string& name) const;
};

/// A named pointer to a set.
struct GamedataReference {
    std::optional<std::string> Reference;
    std::optional<std::string> Version;
    std::optional<std::string> Branch;
    DateTime LastModified;

    [[nodiscard]] std::string ToString() const;
    bool operator==(const GamedataReference&) const = default;

    void Describe(auto& field) {
        field("reference", Reference);
        field("version", Version);
        field("branch", Branch);
        field("lastModified", LastModified);
    }
};

struct GamedataReferenceIndex {
    std::optional<std::vector<GamedataReference>> References;

    void Describe(auto& field) { field("References", References); }
};

/// The set that the next start of this version of the game runs on.
struct PinnedGamedata {
    std::string Version;
    std::string Key;
    std::optional<ClientExperiment> Experiment;

    void Describe(auto& field) {
        field("version", Version);
        field("key", Key);
        field("experiment", Experiment);
    }
};

} // namespace kestrel::net
