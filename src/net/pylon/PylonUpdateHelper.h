#pragma once

#include "core/logging/Log.h"
#include "net/pylon/IPylonService.h"

namespace kestrel::net {

struct PylonUpdateHelper {
    /// The update at start-up. It never fails: each signal is completed exactly once, with whether its half worked.
    static Task<> UpdateClientManifestAndGamedata(Log log, std::shared_ptr<IPylonService> pylon,
                                                  TaskCompletionSource<bool> manifestReady,
                                                  TaskCompletionSource<bool> gamedataReady, CancellationToken token);
};

} // namespace kestrel::net
