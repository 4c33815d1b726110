/*
 * Plants downloaded content for a test, either on disk before a start or in the files of a running
 * game. On disk, a bundle is packed, named by the SHA-1 of its bytes and listed in a stored
 * catalogue, which is itself named by the SHA-1 of the packaged one. The hash given back ties a
 * file laid over the content to its bundle.
 */
#include "play/support/CachedBundle.h"

#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "engine/crypto/Digest.h"
#include "support/TestFolders.h"

#include <sstream>

namespace kestrel {

std::string CacheBundle(const SaveFolder& saves, const std::string& name, const net::BundleArchive::Files& files) {
    const std::filesystem::path cache = saves.Path() / "cache";
    const std::string packaged = ReadFile(BinFolder() / "package/catalog.json");
    const std::string bytes = net::BundleArchive::Pack(files);
    const std::string hash = Digest::Sha1Hex(bytes);
    const std::filesystem::path stored = cache / "catalog" / Digest::Sha1Hex(packaged);
    // Going on from a stored catalogue keeps the bundles of earlier calls listed; only the first
    // call starts from the packaged one.
    Json catalog = Json::Parse(std::filesystem::exists(stored) ? ReadFile(stored) : packaged);
    const std::string key = name + "_" + hash + ".bundle";
    Json bundle = Json::Object();
    bundle["key"] = key;
    bundle["address"] = "vorn://kestrel/local/1.0.0/" + key;
    bundle["hash"] = hash;
    bundle["size"] = static_cast<std::int64_t>(bytes.size());
    bundle["labels"] = Json::Array();
    catalog["bundles"].AsArray().push_back(bundle);
    std::filesystem::create_directories(cache / "catalog");
    std::filesystem::create_directories(cache / "bundles");
    WriteFile(stored, catalog.Text());
    WriteFile(cache / "bundles" / hash, bytes);
    return hash;
}

void LayFromBundle(const std::string& hash, const std::string& file, std::string bytes) {
    // Taken before the move below, which leaves the string's size unspecified.
    const auto length = bytes.size();
    PerGame<Assets>().Files.Add(file, std::make_shared<std::istringstream>(std::move(bytes)), 0, length, hash);
}

} // namespace kestrel
