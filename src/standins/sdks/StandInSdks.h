#pragma once

// Each remembers a little of what it was told and sends nothing anywhere. Like the real ones, they answer on a later
// frame.

#include <deque>
#include <map>
#include <mutex>

#include "account/social/PlatformSignIn.h"
#include "analytics/VendorSdks.h"

namespace kestrel::standins {

class StandInCrashReportSdk : public analytics::ICrashReportSdk {
public:
    /// What a crash at this moment would be reported with.
    struct Report {
        std::string UserId;
        std::map<std::string, std::string> Keys;
        std::deque<std::string> Breadcrumbs; ///< The latest only.
    };

    Task<analytics::DependencyStatus> CheckAndFixDependencies() override;
    void CreateDefaultApp() override { _hasApp = true; }
    [[nodiscard]] AppOptions DefaultApp() const override {
        return _hasApp ? AppOptions{"[DEFAULT]", "1:0000:desktop:standin", "kestrel-standin"} : AppOptions{};
    }
    [[nodiscard]] bool IsCollecting() const override { return _collecting; }
    void EnableCollection() override { _collecting = true; }
    void SetCustomKey(const std::string& key, const std::string& value) override;
    void SetUserId(const std::string& id) override;
    void AddBreadcrumb(const std::string& line) override;
    Task<std::string> RequestPushToken() override;

    [[nodiscard]] Report CurrentReport() const;

    analytics::DependencyStatus CheckResult = analytics::DependencyStatus::Available;

private:
    bool _hasApp = false;
    std::atomic<bool> _collecting = false;
    mutable std::mutex _mutex;
    Report _report;
};

class StandInSocialSdk : public analytics::ISocialSdk {
public:
    [[nodiscard]] bool IsInitialized() const override { return _initialized; }
    void Initialize(std::function<void()> onComplete) override;
    void ActivateApp() override { ++Activations; }

    int Activations = 0;

private:
    bool _initialized = false;
};

class StandInAttributionSdk : public analytics::IAttributionSdk {
public:
    struct Report {
        std::string Name;
        analytics::AttributionData Attributes;
    };

    void Start(Options options) override { StartedWith = std::move(options); }
    void RegisterForAdNetworkAttribution() override { _conversionValue = 0; }
    [[nodiscard]] std::optional<int> ConversionValue() const override { return _conversionValue; }
    void ReportEvent(const std::string& name, const analytics::AttributionData& attributes) override;
    void ReportRevenue(const std::string& name, const std::string& currency, double amount,
                       const std::optional<analytics::RevenueProduct>& product) override;
    void ReportAdRevenue(const std::string& platform, const std::string& currency, float revenue,
                         const analytics::AttributionData& details) override;
    void SetDeviceToken(const std::string& token) override { DeviceToken = token; }
    void SetTracking(bool enabled) override { _tracking = enabled; }

    std::optional<Options> StartedWith;
    std::string DeviceToken;
    std::deque<Report> Reports; ///< The latest only.

private:
    std::optional<int> _conversionValue;
    bool _tracking = true;
};

/// Its player is this installation.
class StandInGameServicesSdk : public account::IGameServicesSdk {
public:
    [[nodiscard]] std::optional<Player> LocalPlayer() const override { return _player; }
    Task<account::SignInStatus> SignIn() override;
    Task<std::string> RequestServerCode() override;

    account::SignInStatus SignInResult = account::SignInStatus::Success;

private:
    std::optional<Player> _player;
};

} // namespace kestrel::standins
