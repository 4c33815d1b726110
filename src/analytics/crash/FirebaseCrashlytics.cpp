/*
 * Puts the crash-report SDK behind the check that FirebaseApplication runs. Calls that change
 * something are wrapped by OnReady, which runs them now, later or not at all, while IsCollecting
 * answers at once. Forwarded log lines take the same path and end as breadcrumbs.
 */
#include "analytics/crash/FirebaseCrashlytics.h"

#include "analytics/crash/FirebaseApplication.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Runtime.h"

namespace kestrel::analytics {
namespace {

// Dereferences without a test, so call it only once the status is Available, which the check does
// not report without an SDK.
ICrashReportSdk& Sdk() {
    return *PerGame<VendorSdks>().CrashReports;
}

struct LogForwarding {
    LogForwarding() {
        // Asking makes the check's state now, on the main thread, and not inside somebody's log line.
        (void)FirebaseApplication::Initialized();
        const auto hook = PerGame<EngineLog>().AddHook([](LogType type, std::string_view, std::string_view text) {
            if (type != LogType::Exception) {
                // Copied, because the line may wait in the queue until the check ends, when the
                // viewed text may be gone.
                FirebaseCrashlytics::LogMessage(std::string(text));
            }
        });
        Runtime::Current().AtShutdown(ShutdownStage::Scene, [hook] { PerGame<EngineLog>().RemoveHook(hook); });
    }
};

} // namespace

ICrashReportSdk::AppOptions FirebaseHelper::DefaultApp() {
    const auto& sdk = PerGame<VendorSdks>().CrashReports;
    return sdk ? sdk->DefaultApp() : ICrashReportSdk::AppOptions{};
}

FirebaseStatus FirebaseHelper::Status() {
    switch (FirebaseApplication::FirebaseStatus()) {
    case DependencyStatus::Available:
        return FirebaseStatus::Ready;
    // The value that the status starts with, hence Pending.
    case DependencyStatus::UnavailableDisabled:
        return FirebaseStatus::Pending;
    default:
        return FirebaseStatus::Failed;
    }
}

void FirebaseHelper::OnReady(std::function<void()> callback) {
    FirebaseApplication::ExecuteAfterInit([callback = std::move(callback)](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            callback();
        }
    });
}

bool FirebaseCrashlytics::IsCollecting() {
    // The status comes first, so Sdk() is not reached while there may be no SDK.
    return FirebaseHelper::Status() == FirebaseStatus::Ready && Sdk().IsCollecting();
}

void FirebaseCrashlytics::EnableCollection() {
    FirebaseHelper::OnReady([] { Sdk().EnableCollection(); });
}

void FirebaseCrashlytics::EnableForwarding() {
    // The work is in the constructor, which runs when PerGame first makes the object.
    PerGame<LogForwarding>();
}

void FirebaseCrashlytics::SetCustomKey(std::string key, std::string value) {
    FirebaseHelper::OnReady([key = std::move(key), value = std::move(value)] { Sdk().SetCustomKey(key, value); });
}

void FirebaseCrashlytics::LogMessage(std::string msg) {
    FirebaseHelper::OnReady([msg = std::move(msg)] { Sdk().AddBreadcrumb(msg); });
}

} // namespace kestrel::analytics
