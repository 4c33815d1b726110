#include "standins/sdks/StandInSdks.h"

#include "engine/base/Guid.h"
#include "engine/base/Runtime.h"
#include "engine/device/DeviceInfo.h"
#include "standins/AddBounded.h"

namespace kestrel::standins {
namespace {

constexpr std::size_t MaxRemembered = 200;

} // namespace

Task<analytics::DependencyStatus> StandInCrashReportSdk::CheckAndFixDependencies() {
    co_await NextFrame();
    co_return CheckResult;
}

void StandInCrashReportSdk::SetCustomKey(const std::string& key, const std::string& value) {
    const std::lock_guard lock(_mutex);
    _report.Keys[key] = value;
}

void StandInCrashReportSdk::SetUserId(const std::string& id) {
    const std::lock_guard lock(_mutex);
    _report.UserId = id;
}

void StandInCrashReportSdk::AddBreadcrumb(const std::string& line) {
    const std::lock_guard lock(_mutex);
    AddBounded(_report.Breadcrumbs, line, MaxRemembered);
}

Task<std::string> StandInCrashReportSdk::RequestPushToken() {
    if (!_hasApp) {
        throw InvalidOperationException("The push service has not been started");
    }
    co_await NextFrame();
    co_return "push-" + PerGame<DeviceInfo>().UniqueIdentifier;
}

StandInCrashReportSdk::Report StandInCrashReportSdk::CurrentReport() const {
    const std::lock_guard lock(_mutex);
    return _report;
}

void StandInSocialSdk::Initialize(std::function<void()> onComplete) {
    PostToMainThread([this, onComplete = std::move(onComplete)] {
        _initialized = true;
        onComplete();
    });
}

void StandInAttributionSdk::ReportEvent(const std::string& name, const analytics::AttributionData& attributes) {
    if (_tracking) {
        AddBounded(Reports, {name, attributes}, MaxRemembered);
    }
}

void StandInAttributionSdk::ReportRevenue(const std::string& name, const std::string& currency, double amount,
                                          const std::optional<analytics::RevenueProduct>& product) {
    analytics::AttributionData attributes{{"currency", currency}, {"amount", ToText(amount)}};
    if (product) {
        attributes["sku"] = product->SKU;
    }
    ReportEvent(name, attributes);
}

void StandInAttributionSdk::ReportAdRevenue(const std::string& platform, const std::string& currency, float revenue,
                                            const analytics::AttributionData& details) {
    analytics::AttributionData attributes = details;
    attributes["platform"] = platform;
    attributes["currency"] = currency;
    attributes["revenue"] = ToText(revenue);
    ReportEvent("ad_revenue", attributes);
}

Task<account::SignInStatus> StandInGameServicesSdk::SignIn() {
    co_await NextFrame();
    if (SignInResult == account::SignInStatus::Success) {
        _player = {"player-" + PerGame<DeviceInfo>().UniqueIdentifier, "Local Rider"};
    }
    co_return SignInResult;
}

Task<std::string> StandInGameServicesSdk::RequestServerCode() {
    co_await NextFrame();
    co_return _player ? _player->Id + "." + NewGuidText() : "";
}

} // namespace kestrel::standins
