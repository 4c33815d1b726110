#pragma once

#include "core/logging/Log.h"
#include "engine/base/OrderedMap.h"
#include "net/content/ContentBundles.h"

namespace kestrel::net {

/// The catalogue's bundles by name, as they were when the manager was made; for developers' tools.
/// An unknown name is answered with a warning.
class BundlesManager : public std::enable_shared_from_this<BundlesManager> {
public:
    explicit BundlesManager(Log log);

    [[nodiscard]] std::vector<std::string> GetBundles() const;
    [[nodiscard]] std::optional<CheckedCatalogEntry> TryGetBundle(const std::string& bundle) const;
    /// The bytes still to download.
    [[nodiscard]] std::optional<std::int64_t> TryGetBundleSize(const std::string& bundle) const;
    [[nodiscard]] bool IsCached(const std::string& bundle) const { return TryGetBundleSize(bundle) == 0; }

    Task<bool> TryDownloadBundleAsync(std::string bundleName);
    /// Called after every successful download of that bundle. Throws KeyNotFoundException for an unknown name.
    void AddBundleListener(const std::string& bundle, std::function<void()> callback);

private:
    struct BundleContext {
        CheckedCatalogEntry Location;
        std::vector<std::function<void()>> OnDownloadCompleted;
    };

    Log _log;
    OrderedMap<std::string, BundleContext> _bundles;
};

} // namespace kestrel::net
