/*
 * Copies the catalogue's bundles into a map by name once, in the constructor, so one listed later
 * is unknown here. Sizes and downloads are asked of the game's ContentBundles with the stored
 * location, and a bundle's listeners are called once its download has left it mounted.
 */
#include "net/content/BundlesManager.h"

#include "engine/base/Runtime.h"

namespace kestrel::net {

BundlesManager::BundlesManager(Log log) : _log(std::move(log)) {
    for (const CheckedCatalogEntry& location : PerGame<ContentBundles>().Bundles()) {
        // The last entry of a name wins and takes its later place: A, B, A is kept as B and the
        // second A.
        _bundles.erase(location.Name());
        _bundles.Append(location.Name(), {location, {}});
    }
}

std::vector<std::string> BundlesManager::GetBundles() const {
    std::vector<std::string> names;
    for (const auto& entry : _bundles) {
        names.push_back(entry.first);
    }
    return names;
}

std::optional<CheckedCatalogEntry> BundlesManager::TryGetBundle(const std::string& bundle) const {
    if (const BundleContext* context = _bundles.Find(bundle)) {
        return context->Location;
    }
    _log.Warning("[Not Found] Bundle " + bundle);
    return std::nullopt;
}

std::optional<std::int64_t> BundlesManager::TryGetBundleSize(const std::string& bundle) const {
    const auto location = TryGetBundle(bundle);
    // Zero also stands for a bundle that is refused, unproven or left to the next start, so
    // IsCached holds of those too.
    return location ? std::optional(PerGame<ContentBundles>().DownloadSize({*location})) : std::nullopt;
}

Task<bool> BundlesManager::TryDownloadBundleAsync(std::string bundleName) {
    const auto location = TryGetBundle(bundleName);
    if (!location) {
        co_return false;
    }
    ContentBundles& bundles = PerGame<ContentBundles>();
    const Task<> download = bundles.Download({*location}).Completion;
    co_await download.Done();
    // Only a bundle laid over the content has arrived: one refused by its hash or its proof, or left to a later start,
    // has not, whatever the download says of the others.
    if (download.Error() || !bundles.IsMounted(location->Hash)) {
        _log.Warning("[Download Failed] Bundle " + bundleName);
        co_return false;
    }
    // Loops over a copy, so a listener may add another to this bundle without upsetting the loop;
    // the new one is first called after the next download.
    for (const auto listeners = _bundles.Find(bundleName)->OnDownloadCompleted; const auto& listener : listeners) {
        listener();
    }
    _log.Info("[Download Completed] Bundle " + bundleName);
    co_return true;
}

void BundlesManager::AddBundleListener(const std::string& bundle, std::function<void()> callback) {
    if (!_bundles.contains(bundle)) {
        throw KeyNotFoundException("There is no bundle " + bundle);
    }
    _bundles.Find(bundle)->OnDownloadCompleted.push_back(std::move(callback));
}

} // namespace kestrel::net
