#pragma once

#include "analytics/VendorSdks.h"

#include <functional>
#include <string>

namespace kestrel::analytics {

enum class FirebaseStatus { Pending = 0, Ready = 2, Failed = 1 };
BOOST_DESCRIBE_ENUM(FirebaseStatus, Pending, Failed, Ready)

struct FirebaseHelper {
    [[nodiscard]] static FirebaseStatus Status();
    /// Empty fields without an SDK or before its default app exists.
    [[nodiscard]] static ICrashReportSdk::AppOptions DefaultApp();
    /// Runs the callback once the SDK's check has succeeded, and never if it fails.
    static void OnReady(std::function<void()> callback);
};

/// What goes into a crash report. Each call waits for the SDK's check and is dropped if that failed.
struct FirebaseCrashlytics {
    [[nodiscard]] static bool IsCollecting();
    static void EnableCollection();
    /// From now on every log line but exceptions becomes a breadcrumb; once, however often this is called.
    static void EnableForwarding();
    static void SetCustomKey(std::string key, std::string value);
    /// From any thread.
    static void LogMessage(std::string msg);
};

} // namespace kestrel::analytics
