#pragma once

#include "engine/http/Uri.h"
#include "net/pylon/IPylonService.h"

namespace kestrel::net {

/// Each gives the fallback for a missing key, and the two for addresses also for a text that is no absolute address.
struct PylonExtensions {
    [[nodiscard]] static Uri GetServiceURI(const ClientManifest& manifest, std::string_view key, Uri fallback);
    [[nodiscard]] static std::string GetMetadata(const ClientManifest& manifest, std::string_view key,
                                                 std::string fallback);
    [[nodiscard]] static Uri GetMetadataURI(const ClientManifest& manifest, std::string_view key, Uri fallback);
};

} // namespace kestrel::net
