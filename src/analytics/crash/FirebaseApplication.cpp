/*
 * Runs the SDK's dependency check as a coroutine and keeps callbacks until the result is known.
 * RunCheck publishes the result and takes the queue under the same mutex that ExecuteAfterInit
 * holds while it chooses between queueing and running, so no callback is left behind.
 */
#include "analytics/crash/FirebaseApplication.h"

#include "engine/base/EngineLog.h"
#include "engine/base/Runtime.h"

namespace kestrel::analytics {
namespace {

struct SdkCheck {
    std::mutex Mutex;
    std::atomic<bool> Initialized = false;
    std::atomic<DependencyStatus> Status = DependencyStatus::UnavailableDisabled;
    std::vector<std::function<void(DependencyStatus)>> Pending;
};

Task<> RunCheck(std::shared_ptr<ICrashReportSdk> sdk) {
    SdkCheck& check = PerGame<SdkCheck>();
    const DependencyStatus status = sdk ? co_await sdk->CheckAndFixDependencies() : DependencyStatus::UnavilableMissing;
    if (status == DependencyStatus::Available) {
        // Made before the status is published, so callbacks that see Available find the default
        // app in place.
        sdk->CreateDefaultApp();
    }
    std::unique_lock lock(check.Mutex);
    // Written before Initialized, so a reader without the lock that sees Initialized set also sees
    // the final status.
    check.Status = status;
    check.Initialized = true;
    const auto pending = std::exchange(check.Pending, {});
    // Callbacks log, and the log's hook adds callbacks.
    lock.unlock();
    for (const auto& callback : pending) {
        LogFailure([&] { callback(status); });
    }
}

} // namespace

void FirebaseApplication::Init() {
    RunCheck(PerGame<VendorSdks>().CrashReports).Forget();
}

bool FirebaseApplication::Initialized() {
    return PerGame<SdkCheck>().Initialized;
}

DependencyStatus FirebaseApplication::FirebaseStatus() {
    return PerGame<SdkCheck>().Status;
}

void FirebaseApplication::ExecuteAfterInit(std::function<void(DependencyStatus)> callback) {
    SdkCheck& check = PerGame<SdkCheck>();
    std::unique_lock lock(check.Mutex);
    if (!check.Initialized) {
        check.Pending.push_back(std::move(callback));
        return;
    }
    // Released first, because the callback may call ExecuteAfterInit again and std::mutex is not
    // recursive.
    lock.unlock();
    callback(check.Status);
}

} // namespace kestrel::analytics
