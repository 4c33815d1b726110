#pragma once

#include "core/logging/Log.h"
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

struct PylonUpdateHelper {
    /// The update at start-up. It never fails: each signal is completed exactly once, with whether its half worked.
    static Task<> UpdateClientManifestAndGamedata(Log log, std::shared_ptr<IPylonService> pylon,
                                                  TaskCompletionSource<bool> manifestReady,
                                                  TaskCompletionSource<bool> gamedataReady, CancellationToken token);
};

} // namespace kestrel::net
