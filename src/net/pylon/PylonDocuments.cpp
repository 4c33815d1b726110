/*
 * Answers lookups on parsed manifests and game-data sets, and builds the full identifiers by which
 * a set's objects are addressed.
 */
#include "net/pylon/PylonDocuments.h"

#include "engine/base/Format.h"
#include "net/pylon/PylonExceptions.h"

namespace kestrel::net {

bool ClientManifest::IsValid() const {
    return !Game.empty() && !Secret.empty() && !Version.empty() && !Platform.empty() &&
           Lifecycle != ManifestLifecycle::unknown;
}

std::string ClientManifest::GetBundlesContentTag(std::string_view buildIdentifier) const {
    const auto found = std::ranges::find(Bundles, buildIdentifier, &BundlesVersion::BuildIdentifier);
    // The first bundle with this build identifier wins; an empty string means that none matched.
    return found == Bundles.end() ? std::string() : found->ContentTag;
}

std::vector<GamedataObjectIdentifier> GamedataSet::AllObjects() const {
    std::vector<GamedataObjectIdentifier> objects;
    for (const auto& entry : Manifest.Objects) {
        // The name comes from the manifest itself, so the lookup in Object finds it and does not
        // throw.
        objects.push_back(Object(entry.first));
    }
    return objects;
}

GamedataObjectIdentifier GamedataSet::Object(const std::string& name) const {
    const GamedataManifestObject* entry = Manifest.Objects.Find(name);
    if (!entry) {
        throw ValidationException("Gamedata set does not contain object: " + name);
    }
    // Joins the set's game and key with the object's own file name and key; the two keys are
    // different things.
    return {Identifier.Game, Identifier.Key, name, entry->Filename, entry->Key};
}

std::string GamedataReference::ToString() const {
    return Format("{0} {1}/{2} ({3})", Reference, Branch, Version, LastModified);
}

} // namespace kestrel::net
