#pragma once

#include "net/content/ContentBundles.h"
#include "net/http/HostPolicy.h"

namespace kestrel::net {

struct ContentDeliverySettings {
    static constexpr std::string_view SettingsId = "vorn.content.delivery";

    /// Where a catalogue's address, or a bundle's, may lead: to BaseURI's server, or https (http on loopback) to one
    /// of ContentHosts or a host under one.
    [[nodiscard]] HostPolicy ContentPolicy() const { return {ContentHosts, Uri(BaseURI)}; }

    std::string BaseURI = "https://content.kestrel.invalid/v1.0";
    std::vector<std::string> ContentHosts{"kestrel.invalid"};

    KESTREL_FIELDS(BaseURI, ContentHosts)
};

/// Turns the catalogues' "vorn://project/identifier/version/resource" into addresses on the content server.
struct CDN {
    static constexpr const char* DefaultContentVersion = "1.0.0";

    /// Any other address, and one with fewer segments, comes back unchanged.
    [[nodiscard]] static std::string InternalIdTransformFunc(const ResourceLocation& location);

    /// When set, it takes the place of the version in every address. A blank text clears it.
    [[nodiscard]] static std::optional<std::string> ForceCatalogTag();
    static void SetForceCatalogTag(const std::string& tag);

    [[nodiscard]] static std::string URLForCatalog(std::string_view project, std::string_view identifier,
                                                   std::string_view version, std::string_view resource);
    [[nodiscard]] static std::string URLForBundle(std::string_view project, std::string_view identifier,
                                                  std::string_view version, std::string_view resource);
    /// Without trailing slashes.
    [[nodiscard]] static std::string FormatBaseURI(const Uri& uri);
};

} // namespace kestrel::net
