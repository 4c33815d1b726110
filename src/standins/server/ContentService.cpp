/*
 * Serves a catalogue, bundles, game data sets and a client manifest, all from memory. The
 * constructor loads them from the package, and the Offer methods add to them later. Game data sets
 * and bundles are stored under keys made from SHA-1 digests, so new content gets a new address
 * while the old stays reachable under its own. Nothing here locks: once the routes are being
 * served, the Offer methods must run inside the server's Synchronized.
 */
#include "standins/server/ContentService.h"

#include "engine/base/Files.h"
#include "engine/crypto/Digest.h"
#include "net/pylon/PylonJson.h"

namespace kestrel::standins {
namespace {

constexpr const char* ManifestFile = "manifest.json";

// A missing file and an empty one look the same to callers, and Found answers 404 for both.
std::string ReadIfPresent(const std::filesystem::path& path) {
    return std::filesystem::is_regular_file(path) ? ReadFile(path) : "";
}

ServiceResponse Found(const std::string& body, std::string type = "application/json") {
    return body.empty() ? ServiceResponse{404} : ServiceResponse{200, body, std::move(type)};
}

} // namespace

ContentService::ContentService(const std::filesystem::path& package)
    : _catalog(ReadIfPresent(package / "catalog.json")) {
    if (const std::string client = ReadIfPresent(package / "pylon/client" / ManifestFile); !client.empty()) {
        _clientManifest = net::Validated::Deserialize<net::ClientManifest>(client);
    }
    // This must follow the reading of the client manifest, because offering a set writes its key
    // into that manifest, and reading it later would overwrite the key.
    if (const std::string manifest = ReadIfPresent(package / "pylon/gamedata" / ManifestFile); !manifest.empty()) {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(package / "pylon/gamedata")) {
            files[entry.path().filename()] = ReadIfPresent(entry.path());
        }
        OfferRawGamedata(manifest, files);
    }
}

void ContentService::AddRoutes(StandInServer& server) {
    server.Route("GET", "/v1.0/[^/]+/[^/]+/catalog/[^/]+/catalog.(json|hash)", [this](const ServiceRequest& request) {
        // Without a catalogue the hash must be a 404 too. The digest of an empty text is not
        // itself empty, so Found would answer it with 200.
        return request.Captures[0] == "json" || _catalog.empty() ? Found(_catalog)
                                                                 : Found(Digest::Sha1Hex(_catalog), "text/plain");
    });
    server.Route("GET", "/v1.0/[^/]+/[^/]+/bundle/[^/]+/(.+)", [this](const ServiceRequest& request) {
        const auto bundle = _bundles.find(request.Captures[0]);
        return Found(bundle == _bundles.end() ? "" : bundle->second, "application/octet-stream");
    });
    server.Route("GET", "/v1.0/[^/]+/([0-9a-f]{40})/(.+)", [this](const ServiceRequest& request) {
        return GamedataFile(request.Captures[0], request.Captures[1]);
    });
    // The captures are game, version, platform and secret, in that order.
    server.Route("GET", "/v1.0/([^/]+)/([^/]+)/([^/]+)/([^/]+)/manifest.json",
                 [this](const ServiceRequest& request) { return ClientManifest(request); });
    // The one reference there is.
    server.Route("GET", "/v1.0/[^/]+/latest",
                 [this](const ServiceRequest&) { return Found(_clientManifest.Gamedata, "text/plain"); });
}

ServiceResponse ContentService::ClientManifest(const ServiceRequest& request) const {
    if (request.Captures[0] != _clientManifest.Game) {
        return {404};
    }
    if (request.Captures[3] != _clientManifest.Secret) {
        return {403};
    }
    // Works on a copy, since version and platform merely echo the request: a path with "1.2" and
    // "linux" gets a manifest that says so, whatever the package's one holds.
    net::ClientManifest manifest = _clientManifest;
    manifest.Version = request.Captures[1];
    manifest.Platform = request.Captures[2];
    return Found(net::PylonJson::Serialize(manifest));
}

ServiceResponse ContentService::GamedataFile(const std::string& key, const std::string& file) const {
    const auto set = _sets.find(key);
    return Found(set != _sets.end() && set->second.contains(file) ? set->second.at(file) : "");
}

// Needs a current set and throws without one. It changes copies of the files and the manifest, so
// the set that was current stays as it was under its old key.
std::string ContentService::OfferGamedata(const std::string& version, const Documents& changes) {
    auto files = _sets.at(_clientManifest.Gamedata);
    auto manifest = net::Validated::Deserialize<net::GamedataManifest>(files.at(ManifestFile));
    manifest.Version = version;
    for (const auto& [name, bytes] : changes) {
        net::GamedataManifestObject& entry = manifest.Objects[name];
        // An object already listed keeps its file name, and a new one named "shop" gets
        // "shop.json". The digest is renewed in both cases.
        entry = {entry.Filename.empty() ? name + ".json" : entry.Filename, Digest::Sha1Hex(bytes)};
        files[entry.Filename] = bytes;
    }
    return OfferRawGamedata(net::PylonJson::Serialize(manifest), files);
}

std::string ContentService::OfferRawGamedata(const std::string& manifest,
                                             const std::map<std::string, std::string>& files) {
    const std::string key = Digest::Sha1Hex(manifest);
    // The key depends on the manifest alone, so offering the same manifest again replaces the
    // files of that set.
    _sets[key] = files;
    _sets[key][ManifestFile] = manifest;
    // Makes this set the current one, which the "latest" route and each client manifest name from
    // now on.
    return _clientManifest.Gamedata = key;
}

net::BundleLocation ContentService::OfferBundle(const std::string& name, const std::string& label,
                                                const net::BundleArchive::Files& files) {
    return OfferRawBundle(name, label, net::BundleArchive::Pack(files));
}

net::BundleLocation ContentService::OfferRawBundle(const std::string& name, const std::string& label,
                                                   const std::string& bytes, std::int64_t listedSize) {
    const std::string hash = Digest::Sha1Hex(bytes);
    const std::string key = name + "_" + hash + ".bundle";
    auto catalog = net::ContentCatalog::Parse(_catalog);
    // Only the listing of the earlier bundle goes. Its bytes stay in the map, so a client that
    // holds the older catalogue can still fetch them.
    std::erase_if(catalog.Bundles, [&](const net::BundleLocation& listed) { return listed.Name() == name; });
    catalog.Bundles.push_back({key,
                               Uri(catalog.Address).Resolve(key).ToString(),
                               hash,
                               listedSize > 0 ? listedSize : std::ssize(bytes),
                               {label}});
    // The hash route digests this text on each request, so clients see at once that the catalogue
    // has changed.
    _catalog = ToJson(catalog).Text();
    _bundles[key] = bytes;
    return catalog.Bundles.back();
}

} // namespace kestrel::standins
