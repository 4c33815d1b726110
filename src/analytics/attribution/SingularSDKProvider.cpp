/*
 * Passes tracking calls to the attribution SDK once the player has consented, and remembers the
 * thread that ran the initialisation. A tracking method asks MayTrack first, then gives Route a
 * closure over its arguments; Route runs it at once on that thread, or queues it for ReplayQueued.
 * Consent and uninstall-token calls are not queued: they check the thread and throw on a wrong
 * one.
 */
#include "analytics/attribution/SingularSDKProvider.h"

#include "analytics/attribution/UserAttributionManager.h"
#include "engine/base/Runtime.h"

namespace kestrel::analytics {

SingularSDKProvider::SingularSDKProvider(Log logger)
    : BaseProvider(std::move(logger)), _sdk(PerGame<VendorSdks>().Attribution) {}

void SingularSDKProvider::InitializeInternal() {
    if (!std::dynamic_pointer_cast<SingularSDKConfiguration>(_configuration)) {
        Logger.Error("No configuration found!");
        throw UserAttributionInitException("No configuration found!");
    }
    // Recorded even when consent is missing and the SDK stays unstarted, because SetGDPRConsent
    // compares with it before starting the SDK later.
    _initThread = std::this_thread::get_id();
    InitializeSDKWithConsentIfNeeded();
    // Means that the provider is set up, not that the SDK runs.
    IsInitialized = true;
}

void SingularSDKProvider::InitializeSDKWithConsentIfNeeded() {
    if (_started) {
        Logger.Info("SDK already initialized!");
        return;
    }
    if (!HasGDPRConsent()) {
        Logger.Info("User has not given consent. Not initializing the SDK");
        return;
    }
    Logger.Info("Creating the AppsFlyerCallbackHandler instance in the scene.");
    // The unchecked cast relies on InitializeInternal, which throws on another configuration type
    // before it records the thread; without that record SetGDPRConsent throws before it gets here.
    const auto& configuration = static_cast<const SingularSDKConfiguration&>(*_configuration);
    _started = true;
    _sdk->Start({configuration.APIKey, configuration.APISecret, configuration.Debug, SingularSessionTimeoutInSec,
                 _userID, [](int value) {
                     PerGame<UserAttributionManager>().OnReceivedConversionData.Raise(
                         {{"ConversionValue", ToText(value)}});
                 }});
    _sdk->RegisterForAdNetworkAttribution();
    Logger.InfoFormat("Current conversion value: {0}", _sdk->ConversionValue());
}

void SingularSDKProvider::SetGDPRConsent(bool consent) {
    RequireInitThread();
    // Stored before the next call, which reads it to decide whether to start the SDK. If the SDK
    // already runs, that call only logs and SetTracking carries the change.
    BaseProvider::SetGDPRConsent(consent);
    InitializeSDKWithConsentIfNeeded();
    _sdk->SetTracking(consent);
}

void SingularSDKProvider::SetServerUninstallToken(const std::string& token) {
    if (MayTrack("set uninstall token")) {
        RequireInitThread();
        _sdk->SetDeviceToken(token);
    }
}

void SingularSDKProvider::TrackEvent(const std::string& eventName, const AttributionData& eventData) {
    if (MayTrack("send events")) {
        // Captured by value, since the call may run after the caller's arguments are gone.
        Route([=](IAttributionSdk& sdk) { sdk.ReportEvent(eventName, eventData); });
    }
}

void SingularSDKProvider::TrackCustomRevenue(const std::string& eventName, const std::optional<std::string>& currency,
                                             double amount, const std::optional<RevenueProduct>& product) {
    if (!MayTrack("TrackCustomRevenue")) {
        return;
    }
    // Reached only with consent. It also makes the dereference of the currency in the closure
    // valid.
    if (!currency) {
        throw ArgumentException(
            "Currency passed to this event is null. This will cause a crash in SingularSDK on iOS so "
            "we are ignoring this revenue event.");
    }
    Route([=](IAttributionSdk& sdk) { sdk.ReportRevenue(eventName, *currency, amount, product); });
}

void SingularSDKProvider::TrackAdRevenue(const std::string& mediationName, const std::string& currencyCode,
                                         float revenue, const ImpressionDetails& impressionData) {
    if (!MayTrack("TrackAdRevenue")) {
        return;
    }
    AttributionData details;
    for (const char* key :
         {"ad_unit_id", "ad_unit_name", "impression_id", "network_name", "ad_placement_name", "ad_type", "precision",
          "ad_group_id", "ad_group_name", "ad_group_type", "ad_group_priority"}) {
        // The key must be present and its optional must hold a value. Details outside this list
        // are not passed on.
        if (const auto* value = impressionData.Find(key); value && *value) {
            details.Append(key, **value);
        }
    }
    Route([=](IAttributionSdk& sdk) { sdk.ReportAdRevenue(mediationName, currencyCode, revenue, details); });
}

bool SingularSDKProvider::MayTrack(std::string_view what) const {
    if (!HasGDPRConsent()) {
        Logger.InfoFormat("Singular SDK can not {0} because GDPR was not accepted. Ignoring!", what);
    }
    return HasGDPRConsent();
}

void SingularSDKProvider::RequireInitThread() const {
    if (std::this_thread::get_id() != _initThread) {
        throw SingularThreadException("API called on a different thread. This is not supported.");
    }
}

void SingularSDKProvider::Route(TrackingCall call) {
    if (std::this_thread::get_id() == _initThread) {
        call(*_sdk);
        return;
    }
    const std::lock_guard lock(_queueMutex);
    _dataQueue.push_back(std::move(call));
    // Only the call that makes the queue non-empty posts a replay; a second one, at size 2, is
    // picked up by the replay already due. That replay runs on the main thread, so Initialize has
    // to run there too.
    if (_dataQueue.size() == 1) {
        PostToMainThread([self = shared_from_this()] { self->ReplayQueued().Forget(); });
    }
}

Task<> SingularSDKProvider::ReplayQueued() {
    while (true) {
        // The queue is never empty here: Route posts a replay after adding a call, and the loop
        // goes on only if one was left. With A and B queued, A runs, the coroutine yields, then B
        // runs and it ends.
        std::unique_lock lock(_queueMutex);
        const TrackingCall call = std::move(_dataQueue.front());
        _dataQueue.pop_front();
        // Decided under the lock: whoever next finds the queue empty starts the next replay.
        const bool wasLast = _dataQueue.empty();
        lock.unlock();
        // An exception that escaped here would leave the remaining calls queued with no replay to
        // run them, as Route posts one only at size 1.
        try {
            call(*_sdk);
        } catch (const std::exception& error) {
            Logger.Exception(error);
        }
        if (wasLast) {
            co_return;
        }
        co_await Yield();
    }
}

} // namespace kestrel::analytics
