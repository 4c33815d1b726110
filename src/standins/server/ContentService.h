#pragma once

#include <filesystem>

#include "net/content/BundleFormat.h"
#include "net/pylon/PylonDocuments.h"
#include "standins/server/StandInServer.h"

namespace kestrel::standins {

/// Client manifests, game data and content bundles. It starts by offering what the package holds.
class ContentService {
public:
    /// Documents by object name.
    using Documents = OrderedMap<std::string, std::string>;

    /// What the package lacks is not served.
    explicit ContentService(const std::filesystem::path& package);

    void AddRoutes(StandInServer& server);

    /// Offers the current set with these documents replaced or added, and gives the new set's key.
    std::string OfferGamedata(const std::string& version, const Documents& changes);
    /// Offers exactly these bytes as a set's manifest, with the files by the names that it gives them.
    std::string OfferRawGamedata(const std::string& manifest, const std::map<std::string, std::string>& files);
    /// Lists a bundle of these files in the catalogue.
    net::BundleLocation OfferBundle(const std::string& name, const std::string& label,
                                    const net::BundleArchive::Files& files);
    /// Lists these bytes as a bundle, whatever they hold, with their size or with `listedSize` when it is above 0.
    net::BundleLocation OfferRawBundle(const std::string& name, const std::string& label, const std::string& bytes,
                                       std::int64_t listedSize = 0);

private:
    [[nodiscard]] ServiceResponse ClientManifest(const ServiceRequest& request) const;
    [[nodiscard]] ServiceResponse GamedataFile(const std::string& key, const std::string& file) const;

    net::ClientManifest _clientManifest;
    std::map<std::string, std::map<std::string, std::string>> _sets; ///< By key, then by file name.
    std::string _catalog;
    std::map<std::string, std::string> _bundles;
};

} // namespace kestrel::standins
