/*
 * Lays the bundles mounted from the last stored catalogue, and those kept from before it, over the
 * package's list, and later fetches a newer catalogue and stores it for the next start. Both paths
 * parse through ReadCatalog and call MountCached before they consult _mounted, which decides what
 * counts as usable. The store holds two entries that belong together: the catalogue under
 * _packagedHash and the replaced bundles under KeptKey(). _catalogHash is the digest of the
 * adopted bytes, which CheckForCatalogUpdates compares with the server's.
 */
#include "net/content/ContentBundles.h"

#include "core/logging/Logs.h"
#include "core/settings/Settings.h"
#include "engine/base/Strings.h"
#include "engine/crypto/Digest.h"
#include "net/content/BundleTransfer.h"
#include "net/content/CDN.h"

// The catalogues kept: the package's, the one that a server last gave, and the bundles in use that it replaced.

namespace kestrel::net {

// The packaged list already in _catalog is the base; an exception while the stored bytes are read
// or mounted leaves it untouched and goes to the caller.
void ContentBundles::AdoptStoredCatalog() {
    const std::string bytes = Convert::ToBytes(_catalogStore.ReadStream(_packagedHash));
    const CheckedCatalog stored = ReadCatalog(bytes);
    MountCached(stored.Bundles);
    std::vector<CheckedCatalogEntry> cached;
    std::ranges::copy_if(stored.Bundles, std::back_inserter(cached),
                         [this](const auto& bundle) { return _mounted.contains(bundle.Hash); });
    // The digest may stand for the list only if each entry is mounted and none was dropped in
    // reading. With three listed and two mounted, the two replace their packaged namesakes below,
    // and the third stays as packaged unless the kept list has it.
    if (cached.size() == stored.Bundles.size() && stored.Dropped.empty()) {
        _catalog.Bundles = std::move(cached);
        _catalogHash = Digest::Sha1Hex(bytes);
        return;
    }
    std::set<std::string> cachedNames;
    for (const CheckedCatalogEntry& bundle : cached) {
        std::erase_if(_catalog.Bundles,
                      [&](const BundleLocation& packaged) { return packaged.Name() == bundle.Name(); });
        _catalog.Bundles.push_back(bundle);
        cachedNames.insert(bundle.Name());
    }
    // This mixture is nobody's catalogue, so any that a server has is news.
    _catalogHash.clear();
    try {
        AdoptKept(cachedNames);
    } catch (const std::exception& error) {
        Logs::Addressables().WarningFormat("The stored list of bundles in use (cache/catalog/{0}) is unusable: {1}",
                                           KeptKey(), error);
    }
}

void ContentBundles::AdoptKept(const std::set<std::string>& cachedNames) {
    if (!_catalogStore.Exists(KeptKey())) {
        return;
    }
    std::vector<CheckedCatalogEntry> kept = ReadCatalog(Convert::ToBytes(_catalogStore.ReadStream(KeptKey()))).Bundles;
    // Mounted bundles of the stored catalogue win over kept ones by name. If it lists A as h2, not
    // cached, and B as h3, cached, a kept A under h1 is adopted and a kept B passed over.
    std::erase_if(kept, [&](const CheckedCatalogEntry& bundle) { return cachedNames.contains(bundle.Name()); });
    MountCached(kept);
    for (const CheckedCatalogEntry& bundle : kept) {
        if (_mounted.contains(bundle.Hash)) {
            std::erase_if(_catalog.Bundles,
                          [&](const BundleLocation& listed) { return listed.Name() == bundle.Name(); });
            _catalog.Bundles.push_back(bundle);
        }
    }
}

// Needs the fetched bundles mounted first, since a mounted successor ends the need to keep. With A
// mounted as h1, a catalogue listing A only as h2 keeps h1 while h2 is not mounted; one that still
// lists h1, or no A at all, does not.
Task<> ContentBundles::KeepReplaced(const CheckedCatalog& fetched, CancellationToken token) {
    ContentCatalog kept{.Id = fetched.Id};
    for (const auto& [hash, mounted] : _mounted) {
        const auto sameName = [&](const CheckedCatalogEntry& listed) { return listed.Name() == mounted.Name(); };
        const bool replaced = std::ranges::any_of(fetched.Bundles, sameName) &&
                              std::ranges::none_of(fetched.Bundles, [&](const CheckedCatalogEntry& listed) {
                                  return sameName(listed) && _mounted.contains(listed.Hash);
                              });
        if (replaced) {
            kept.Bundles.push_back(mounted);
        }
    }
    if (!kept.Bundles.empty()) {
        co_await _catalogStore.WriteTransactional(KeptKey(), Convert::ToStream(kept.Text()), token);
    } else if (_catalogStore.Exists(KeptKey())) {
        // A list left from an earlier update would still be taken up by AdoptKept.
        co_await _catalogStore.Delete(KeptKey(), token);
    }
}

Task<std::vector<std::string>> ContentBundles::CheckForCatalogUpdates(CancellationToken token) {
    Initialize();
    std::vector<std::string> changed;
    if (_catalog.HashAddress.empty()) {
        co_return changed;
    }
    try {
        HttpResponse response =
            co_await Fetch({_catalog.HashAddress, ResourceType::Text}, CatalogHashLimits, nullptr, token);
        // A 404 counts as no change. The status is tested first because taking the body moves the
        // response away.
        if (response.Status != 404 &&
            Strings::Trim(SuccessfulBody(std::move(response), _catalog.HashAddress)) != _catalogHash) {
            changed.push_back(_catalog.Id);
        }
    } catch (const HttpTransportException& error) {
        if (!error.NoServerAnswered()) {
            throw;
        }
    }
    co_return changed;
}

Task<std::vector<std::string>> ContentBundles::UpdateCatalogs(std::vector<std::string> ids, CancellationToken token) {
    Initialize();
    std::erase_if(ids, [this](const std::string& id) { return id != _catalog.Id; });
    if (ids.empty()) {
        co_return ids;
    }
    const std::string bytes = SuccessfulBody(
        co_await Fetch({_catalog.Address, ResourceType::CatalogData}, CatalogLimits, nullptr, token), _catalog.Address);
    CheckedCatalog fetched = ReadCatalog(bytes);
    if (fetched.Id != _catalog.Id) {
        throw FormatException("The server sent another catalog than " + _catalog.Id);
    }
    MountCached(fetched.Bundles);
    // Collected now because fetched.Bundles is moved into _catalog before the pruning that needs
    // these hashes.
    std::vector<std::string> listed;
    for (const CheckedCatalogEntry& bundle : fetched.Bundles) {
        listed.push_back(bundle.Hash);
    }
    // A bundle in use stays cached, and is played on by later starts, until the one that replaces it is proven. Noted
    // before the catalogue is stored, so that a start that ends between the two still finds it.
    co_await KeepReplaced(fetched, token);
    co_await _catalogStore.WriteTransactional(_packagedHash, Convert::ToStream(bytes), token);

    // Where the catalogue itself lives stays the package's to say.
    _catalog.Bundles = std::move(fetched.Bundles);
    // Reached only after both writes, so a failed one leaves the list and digest in memory as they
    // were, and a later check can report the update again.
    _catalogHash = Digest::Sha1Hex(bytes);
    for (const auto& [hash, mounted] : _mounted) {
        listed.push_back(hash);
    }
    co_await WhenAll(_bundleCache.Prune(listed, token), _catalogStore.Prune({_packagedHash, KeptKey()}, token));
    co_return ids;
}

CheckedCatalog ContentBundles::ReadCatalog(std::string_view bytes) const {
    // The answer is the reason against an entry, empty for none. Stored and kept lists pass
    // through here as well as fetched ones, so an entry whose host the settings no longer allow is
    // dropped from those too.
    CheckedCatalog catalog = CheckedCatalog::Read(bytes, [this](const BundleLocation& entry) -> std::string {
        const Uri address(InternalIdTransformFunc ? InternalIdTransformFunc({entry.Address}) : entry.Address);
        if (const HostPolicy policy = Settings::Fetch<ContentDeliverySettings>()->ContentPolicy();
            !policy.Allows(address)) {
            return Format("its address leads to {0}, which the settings do not allow ({1})", address.Resolve("/"),
                          policy.Describe());
        }
        return {};
    });
    for (const std::string& line : catalog.Dropped) {
        Logs::Addressables().Warning(line);
    }
    return catalog;
}

// The parameters are taken by value so that they live in the coroutine's frame while the transfer
// is awaited.
Task<HttpResponse> ContentBundles::Fetch(ResourceLocation location, HttpLimits limits,
                                         std::shared_ptr<std::atomic<std::int64_t>> received, CancellationToken token) {
    const Uri address(InternalIdTransformFunc ? InternalIdTransformFunc(location) : location.InternalId);
    co_return co_await FetchWatched(address, location.Type, limits, std::move(received), std::move(token));
}

} // namespace kestrel::net
