#pragma once

#include "analytics/VendorSdks.h"

namespace kestrel::analytics {

/// Runs the crash-report SDK's start-up check once, and holds back whatever needs the SDK until it has ended.
class FirebaseApplication {
public:
    /// Without an SDK the check ends at once, as failed.
    static void Init();

    [[nodiscard]] static bool Initialized();
    /// UnavailableDisabled while the check runs.
    [[nodiscard]] static DependencyStatus FirebaseStatus();

    /// From any thread. Before the end of the check the callback is queued, to run on the main thread in the order
    /// of adding; afterwards it runs at once. It runs whatever the outcome.
    static void ExecuteAfterInit(std::function<void(DependencyStatus)> callback);
};

} // namespace kestrel::analytics
