#pragma once

// What the game needs of the outside services' SDKs. src/standins holds the ones that a desktop build runs with.

#include <boost/describe/enum.hpp>

#include "engine/base/Namespaces.h"
#include "engine/base/OrderedMap.h"
#include "engine/tasks/Task.h"

namespace kestrel::analytics {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavilableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
BOOST_DESCRIBE_ENUM(DependencyStatus, Available, UnavailableDisabled, UnavailableInvalid, UnavilableMissing,
                    UnavailablePermission, UnavailableUpdaterequired, UnavailableUpdating, UnavailableOther)

/// Crash reports and push messages. The reporting calls may come from any thread.
class ICrashReportSdk {
public:
    /// What names the game's app to the SDK's service.
    struct AppOptions {
        std::string Name;
        std::string AppId;
        std::string ProjectId;
    };

    virtual ~ICrashReportSdk() = default;

    virtual Task<DependencyStatus> CheckAndFixDependencies() = 0;
    virtual void CreateDefaultApp() = 0;
    /// All empty until the default app has been made.
    [[nodiscard]] virtual AppOptions DefaultApp() const = 0;

    [[nodiscard]] virtual bool IsCollecting() const = 0;
    virtual void EnableCollection() = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void AddBreadcrumb(const std::string& line) = 0;

    virtual Task<std::string> RequestPushToken() = 0;
};

class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;

    [[nodiscard]] virtual bool IsInitialized() const = 0;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual void ActivateApp() = 0;
};

using AttributionData = OrderedMap<std::string, std::string>;

struct RevenueProduct {
    std::string SKU;
    std::string Name;
    std::string Category;
    int Quantity = 0;
    double Price = 0;
};

/// Install attribution. For the thread that started it.
class IAttributionSdk {
public:
    struct Options {
        std::string ApiKey;
        std::string ApiSecret;
        bool Logging = false;
        int SessionTimeoutSeconds = 0;
        std::string UserId;
        std::function<void(int value)> OnConversionValue;
    };

    virtual ~IAttributionSdk() = default;

    virtual void Start(Options options) = 0;
    virtual void RegisterForAdNetworkAttribution() = 0;
    [[nodiscard]] virtual std::optional<int> ConversionValue() const = 0;

    virtual void ReportEvent(const std::string& name, const AttributionData& attributes) = 0;
    virtual void ReportRevenue(const std::string& name, const std::string& currency, double amount,
                               const std::optional<RevenueProduct>& product) = 0;
    virtual void ReportAdRevenue(const std::string& platform, const std::string& currency, float revenue,
                                 const AttributionData& details) = 0;
    virtual void SetDeviceToken(const std::string& token) = 0;
    virtual void SetTracking(bool enabled) = 0;
};

/// The SDKs that the game runs with: `PerGame<VendorSdks>()`, filled in before start-up. One that is missing is
/// never called.
struct VendorSdks {
    std::shared_ptr<ICrashReportSdk> CrashReports;
    std::shared_ptr<ISocialSdk> Social;
    std::shared_ptr<IAttributionSdk> Attribution;
};

} // namespace kestrel::analytics
