/*
 * Starts the content from the packaged catalogue and answers what is mounted, refused or still to
 * download. Initialize reads the catalogue, mounts the cached bundles it lists, and then turns to
 * a catalogue stored by an earlier run. The answers rest on the sets of hashes that mounting,
 * proving and refusing keep, together with the files in the cache, so whatever drops a bundle has
 * to keep the two in step.
 */
#include "net/content/ContentBundles.h"

#include "core/logging/Logs.h"
#include "core/storage/AssetReader.h"
#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "engine/crypto/Digest.h"

// The face of the content room. Its jobs each have a file of their own: the catalogues kept (KeptCatalogs.cpp), the
// cached bundles mounted and refused (CachedBundles.cpp), the proof of a stack by halves (StackProof), the download
// queue (BundleDownloads.cpp), and the transfer with its stall watch (BundleTransfer).

namespace kestrel::net {
namespace {

constexpr const char* PackagedCatalog = "catalog.json";

} // namespace

float DownloadHandle::Progress() const {
    std::int64_t received = 0;
    for (const auto& count : _received) {
        received += *count;
    }
    // A download of no bytes counts as complete, which also keeps the division from 0 / 0; 30 of
    // 120 bytes give 0.25.
    return received >= _totalBytes ? 1 : static_cast<float>(received) / static_cast<float>(_totalBytes);
}

ContentBundles::ContentBundles()
    : _catalogStore((PerGame<Application>().CacheFolder / "catalog").string(), Logs::Storage(),
                    ContentBundles::CatalogBound),
      _bundleFolder(PerGame<Application>().CacheFolder / "bundles"),
      _bundleCache(_bundleFolder.string(), Logs::Storage(), StoredFileBound::Cache),
      _refusals(PerGame<Application>().CacheFolder / "refused") {}

void ContentBundles::Initialize() {
    const AssetReader package("");
    // The flag is set before any work, so a call made from a hook during the mount returns at
    // once. It is set without a packaged catalogue too, and the list of bundles then stays empty.
    if (std::exchange(_initialized, true) || !package.FileExists(PackagedCatalog)) {
        return;
    }
    const std::string bytes = Convert::ToBytes(package.ReadStream(PackagedCatalog));
    _catalog = ReadCatalog(bytes);
    _catalogHash = _packagedHash = Digest::Sha1Hex(bytes);
    // Opened before the mount, which asks it which bundles to pass over.
    _refusals.Open(PackageIdentity.empty() ? _packagedHash : PackageIdentity);
    RemoveWhatIsNoBundle();
    MountCached(_catalog.Bundles);
    try {
        // The stored catalogue goes by the packaged one's hash, so a package with another
        // catalogue does not pick it up.
        if (_catalogStore.Exists(_packagedHash)) {
            AdoptStoredCatalog();
        }
    } catch (const std::exception& error) {
        Logs::Addressables().WarningFormat(
            "The stored catalog (cache/catalog/{0}) is unusable, keeping the packaged one: {1}", _packagedHash, error);
    }
}

const std::vector<CheckedCatalogEntry>& ContentBundles::Bundles() {
    Initialize();
    return _catalog.Bundles;
}

std::vector<CheckedCatalogEntry> ContentBundles::Locations(const std::vector<std::string>& labels) {
    std::vector<CheckedCatalogEntry> found;
    std::ranges::copy_if(Bundles(), std::back_inserter(found), [&](const CheckedCatalogEntry& bundle) {
        return std::ranges::find_first_of(bundle.Labels, labels) != bundle.Labels.end();
    });
    return found;
}

void ContentBundles::ClearCache() {
    _bundleCache.Clear();
    // Forgotten here although their files stay laid, so that the bundles count as not downloaded.
    // Refusals are kept, and a refused bundle still adds nothing to a download.
    _mounted.clear();
    _mountOrder.clear();
}

void ContentBundles::DropCached(const std::string& hash) {
    if (_bundleCache.Exists(hash)) {
        _bundleCache.Delete(hash);
    }
    // Not reached when the deletion throws: the bundle then still counts as mounted, as its file
    // is still there.
    Unmounted(hash);
}

void ContentBundles::Distrust(const std::string& hash) {
    // Refused first, so that it stays out of this game and the later ones when the file cannot be deleted.
    _refused.insert(hash);
    // Stays empty for a bundle not mounted in this game; the refusal goes by the hash.
    std::string name;
    if (const auto mounted = _mounted.find(hash); mounted != _mounted.end()) {
        name = mounted->second.Name();
    }
    _refusals.Remember(hash, name, ContentVerdictException("distrusted for a fault in play"));
    if (_bundleCache.Exists(hash)) {
        _bundleCache.Delete(hash);
    }
}

std::vector<BundleLocation> ContentBundles::Mounted() const {
    std::vector<BundleLocation> mounted;
    for (const auto& [hash, bundle] : _mounted) {
        mounted.push_back(bundle);
    }
    return mounted;
}

std::int64_t ContentBundles::DownloadSize(const std::vector<CheckedCatalogEntry>& bundles) const {
    std::int64_t size = 0;
    for (const CheckedCatalogEntry& bundle : bundles) {
        // Of two bundles of 100 and 40 bytes, the first mounted, the sum is 40. A bundle given
        // twice is counted twice.
        size += _mounted.contains(bundle.Hash) || IsRefused(bundle.Hash) || IsLeftToNextStart(bundle.Hash) ||
                        IsUnproven(bundle.Hash)
                    ? 0
                    : bundle.Size;
    }
    return size;
}

} // namespace kestrel::net
