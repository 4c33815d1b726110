#pragma once

#include "analytics/events/LibraryParameters.h"

namespace kestrel::analytics {

struct AnalyticsEvent;

/// The front of the analytics library, for the main thread. It holds the property groups that every event carries,
/// samples events by user, and hands those that pass to the service that stores and uploads them.
/// Events posted before Init are dropped; properties set before it are kept.
class AnalyticsManager {
public:
    /// Restores what the last run left, starts the first session and begins to upload.
    static void Init();

    /// 0 to 99, the same for an installation's whole life; 100 before Init.
    [[nodiscard]] static int UserSampleValue();

    static void SetCoreProperty(std::string_view key, Json value);
    static void SetCommonProperty(std::string_view key, Json value);
    static void SetAdvertisingID(const std::string& id) { SetCoreProperty("advertising_id", id); }
    static void SetBackendID(const std::string& id) { SetCoreProperty("backend_id", id); }
    static void SetNetworkStatus(const std::string& status) { SetCommonProperty("net_type", status); }
    static void SetNetworkPing(int ping) { SetCommonProperty("net_ping", ping); }
    /// Throws when called a second time.
    static void InitWithCommonProperties(const CommonParameters& common);

    /// Unless `canBeAsync`, the event is on disk when the call returns.
    static void PostEvent(AnalyticsEvent event, bool canBeAsync = true);
    static void PostEvent(std::string name, const EventParameters& parameters);
    static void PostEventWithDeviceData(std::string name, const EventParameters& parameters, bool canBeAsync = true);

    static void PostAdImpressionEvent(const AdImpressionParameters& parameters);
    static void PostAdRequestedEvent(const AdRequestedParameters& parameters);
    static void PostAdLoadedEvent(const AdLoadedParameters& parameters);
    static void PostAdErrorEvent(const AdErrorParameters& parameters);
    static void PostAdClickedEvent(const AdClickedParameters& parameters);
    static void PostAdServedEvent(const AdServedParameters& parameters);
    static void PostAdWillPlayEvent(const AdWillPlayParameters& parameters);
    static void PostDataRequest(const DataRequestParameters& parameters);
    static void PostDataResponse(const DataResponseParameters& parameters);
    static void PostBootStrapStart(const BootstrapParameters& parameters);
    static void PostBootStrapEnd(const BootstrapEndParameters& parameters);
    static void PostBootStrapStep(const BootstrapStepParameters& parameters);
    static void PostTransaction(const IAPTransactionParameters& parameters);
    static void PostTransactionClick(const IAPTransactionClickParameters& parameters);
    static void PostGameData(const GameDataParameters& parameters);
    static void PostSessionData(const SessionParameters& parameters);
    static void PostDeviceInfo();
};

} // namespace kestrel::analytics
