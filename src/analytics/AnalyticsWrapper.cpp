/*
 * Turns the game's reports into typed parameters, then sends each one two ways: to
 * AnalyticsManager as an event and to the crash report as a JSON breadcrumb. WrapperState, one per
 * game, holds the sampling data, the once-only flags and the session data. Age and consent are
 * collected there and posted as one event when something has changed and start-up has ended.
 * AnalyticsManager::Init has to run before the first report, since earlier events are dropped and
 * the sample value is not yet known.
 */
#include "analytics/AnalyticsWrapper.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsSettings.h"
#include "analytics/crash/FirebaseApplication.h"
#include "analytics/events/DeviceInfoFactory.h"
#include "analytics/session/DataStorage.h"
#include "core/settings/Settings.h"
#include "engine/base/Runtime.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Preferences.h"

namespace kestrel::analytics {
namespace {

// Both names are keys in the stored preferences. Renaming one loses the value kept by existing
// installations; for the second, the device info would be sent again.
constexpr std::string_view SampleValueKey = "AnalyticsWrapperPackage_UserSampleVal";
constexpr std::string_view DeviceInfoSentKey = "AnalyticsWrapperPackage_DeviceInfoSent";

// Age and consent as last reported, with a mark that says whether they still have to be posted.
struct SessionData {
    template <class T>
    void Set(T& field, T value) {
        // The comparison must come before the assignment. The mark only accumulates, so going from
        // 0 to 20 and back to 0 still counts as a change until PostSessionData clears it.
        Changed |= field != value;
        field = std::move(value);
    }

    int Age = 0;
    std::string Consent = "NotAsked";
    bool Changed = false;
};

// SampleValue starts from the wrapper's own stored or drawn number and is replaced by the
// library's at the first breadcrumb; HasLibrarySampleValue records that this was done.
struct WrapperState {
    std::map<std::string, int> SampledEvents = Settings::Fetch<AnalyticsProjectSettings>()->SampledEvents;
    int SampleValue = ReadOrDrawSampleValue(SampleValueKey);
    SessionData Session;
    bool BootstrapHasEnded = false;
    bool HasLibrarySampleValue = false;
    bool HasSetVendorId = false;
};

/// Unlike the game's other reports to the SDK, these are made whatever the outcome of its check.
void WithCrashReports(std::function<void(ICrashReportSdk&)> call) {
    // The call may run later than this function returns, so callers must capture what they need by
    // value. Without a crash report SDK it is simply not made.
    FirebaseApplication::ExecuteAfterInit([call = std::move(call)](DependencyStatus) {
        if (const auto& sdk = PerGame<VendorSdks>().CrashReports) {
            call(*sdk);
        }
    });
}

void EnsureFirebaseUserPropertiesAreSet() {
    // Setting the flag while testing it lets every update and breadcrumb call this freely: the key
    // is queued once per game.
    if (!std::exchange(PerGame<WrapperState>().HasSetVendorId, true)) {
        WithCrashReports(
            [](ICrashReportSdk& sdk) { sdk.SetCustomKey("vendor_id", PerGame<DeviceInfo>().UniqueIdentifier); });
    }
}

/// The crash report's side of an event: its parameters as indented JSON.
void LeaveBreadcrumb(const std::string& name, const EventParameters& parameters) {
    WrapperState& state = PerGame<WrapperState>();
    // Done once, at the first breadcrumb, so that both sides sample by the same number. It is also
    // stored, so the next run starts from it.
    if (!std::exchange(state.HasLibrarySampleValue, true)) {
        state.SampleValue = AnalyticsManager::UserSampleValue();
        PerGame<Preferences>().SetInt(SampleValueKey, state.SampleValue);
    }
    // The breadcrumb's name is also the key into the sampling table. Sampling decides only whether
    // this event sets the vendor ID: with a percentage of 30, sample value 12 sets it and 80 does
    // not. The breadcrumb below is left in both cases.
    const auto percentage = state.SampledEvents.find(name);
    if (percentage == state.SampledEvents.end() || percentage->second >= state.SampleValue) {
        EnsureFirebaseUserPropertiesAreSet();
    }
    EventParameters crumb;
    crumb.SetParameter("event_name", name);
    crumb.SetParameters(parameters.Parameters());
    // The text is made now and owned by the closure, because the parameters may be gone by the
    // time the SDK is ready.
    WithCrashReports([text = Json(crumb.Parameters()).PrettyText()](ICrashReportSdk& sdk) { sdk.AddBreadcrumb(text); });
}

/// The same parameters in another order.
EventParameters Picked(const EventParameters& source, std::initializer_list<std::string_view> keys) {
    EventParameters picked;
    // What the list does not name is left out, so a parameter added to an event must also be added
    // to its list to reach the breadcrumb.
    for (const std::string_view key : keys) {
        picked.SetParameter(key, source.GetParameter(key));
    }
    return picked;
}

// The event goes out once per installation, guarded by the stored preference, while the breadcrumb
// is left at each call, since every run has a crash report of its own.
void TrySendDeviceInfoOnce() {
    Preferences& preferences = PerGame<Preferences>();
    if (preferences.GetInt(DeviceInfoSentKey) != 1) {
        AnalyticsManager::PostDeviceInfo();
        preferences.SetInt(DeviceInfoSentKey, 1);
    }
    LeaveBreadcrumb("device_info",
                    Picked(DeviceInfoFactory::NewDeviceInfoParameters(),
                           {"cpu", "gpu", "gpu_api", "cpu_frequency", "cpu_threads", "gpu_max_texture_size", "gpu_ram",
                            "gpu_shader_level", "screen_height", "screen_ppi", "screen_width", "system_memory"}));
}

void PostSessionData() {
    WrapperState& state = PerGame<WrapperState>();
    // The order of the two tests matters. Changed is cleared only once start-up has ended; the
    // other way round, a change made during start-up would be forgotten. An age set early
    // therefore waits here and is posted by PostBootstrapEnd.
    if (!state.BootstrapHasEnded || !std::exchange(state.Session.Changed, false)) {
        return;
    }
    SessionParameters parameters;
    parameters.SetAge(state.Session.Age)
        .SetConsent(state.Session.Consent)
        .SetGameLanguage("")
        .SetRegionCode("")
        .SetCmp("");
    AnalyticsManager::PostSessionData(parameters);
    LeaveBreadcrumb("session_data", Picked(parameters, {"lang", "region_code", "consent", "age", "cmp"}));
}

// An absent answer gives the same text that SessionData starts with, so reporting it on a fresh
// state is no change and posts nothing.
std::string ConsentText(std::optional<bool> gdpr) {
    if (!gdpr) {
        return "NotAsked";
    }
    return *gdpr ? "Given" : "Refused";
}

} // namespace

void AnalyticsWrapper::PostAdLoadedEvent(const AdData& adData) {
    AdLoadedParameters parameters;
    parameters.SetAdUnit(adData.AdUnit)
        .SetTimeMS(adData.LoadingTimeMS)
        .SetAuctionId(adData.AuctionId)
        .SetSegmentName(adData.SegmentName)
        .SetAdNetwork(adData.AdNetwork)
        .SetInstanceName(adData.InstanceName)
        .SetInstanceId(adData.InstanceId)
        .SetRevenue(adData.Revenue)
        .SetPrecision(adData.Precision);
    AnalyticsManager::PostAdLoadedEvent(parameters);
    LeaveBreadcrumb("ad_loaded", parameters);
}

// Missing revenue, lifetime revenue and conversion value are reported as 0. The library's
// parameters take the display time as an int and the revenues as floats, hence the casts.
void AnalyticsWrapper::PostAdImpressionEvent(const AdImpressionData& data) {
    AdImpressionParameters parameters;
    parameters.SetAb(data.Ab)
        .SetAdUnit(data.AdUnit)
        .SetAuctionId(data.AuctionId)
        .SetConversionValue(data.ConversionValue.value_or(0))
        .SetCountry(data.Country)
        .SetLoadingMS(static_cast<int>(data.AdDisplayTimeMS))
        .SetPlacement(data.Placement)
        .SetAdNetwork(data.AdNetwork)
        .SetInstanceName(data.InstanceName)
        .SetPrecision(data.Precision)
        .SetInstanceID(data.InstanceId)
        .SetSegmentName(data.SegmentName)
        .SetEncryptedCPM(data.EncryptedCPM)
        .SetLifetimeRevenue(static_cast<float>(data.LifetimeRevenue.value_or(0)))
        .SetRevenue(static_cast<float>(data.Revenue.value_or(0)));
    AnalyticsManager::PostAdImpressionEvent(parameters);

    EventParameters crumb =
        Picked(parameters, {"ab", "ad_unit", "auction_id", "country", "placement", "ad_network", "instance_name",
                            "precision", "instance_id", "segment_name", "encrypted_cpm", "conversion_value"});
    // The breadcrumb gets these figures from the source data, at their full int64 and double
    // width, instead of the narrowed ones above. The revenue appears twice, as "revenue" and as
    // "value" beside its currency, and those last two go only into the breadcrumb.
    crumb.SetParameters({{"loading_ms", data.AdDisplayTimeMS},
                         {"lifetime_revenue", data.LifetimeRevenue.value_or(0)},
                         {"revenue", data.Revenue.value_or(0)},
                         {"currency", "USD"},
                         {"value", data.Revenue.value_or(0)}});
    LeaveBreadcrumb("ad_impression", crumb);
}

void AnalyticsWrapper::PostAdRequestedEvent(const Text& adUnit) {
    const auto parameters = AdRequestedParameters().SetAdUnit(adUnit);
    AnalyticsManager::PostAdRequestedEvent(parameters);
    LeaveBreadcrumb("ad_request", parameters);
}

void AnalyticsWrapper::PostAdErrorEvent(const Text& adUnit, const Text& errorType, int errorCode) {
    const auto parameters = AdErrorParameters().SetAdUnit(adUnit).SetErrorType(errorType).SetErrorCode(errorCode);
    AnalyticsManager::PostAdErrorEvent(parameters);
    LeaveBreadcrumb("ad_error", parameters);
}

void AnalyticsWrapper::PostAdWillPlayEvent(const Text& adUnit, const Text& auctionId, const Text& placement,
                                           const Text& adNetwork) {
    const auto parameters =
        AdWillPlayParameters().SetAdUnit(adUnit).SetAuctionId(auctionId).SetPlacement(placement).SetAdNetwork(
            adNetwork);
    AnalyticsManager::PostAdWillPlayEvent(parameters);
    LeaveBreadcrumb("ad_will_play", parameters);
}

void AnalyticsWrapper::PostDataRequest(const std::string& type) {
    const auto parameters = DataRequestParameters().SetType(type);
    AnalyticsManager::PostDataRequest(parameters);
    LeaveBreadcrumb("data_req", parameters);
}

void AnalyticsWrapper::PostDataResponse(const std::string& type, const std::string& response, int timeMS) {
    const auto parameters = DataResponseParameters().SetType(type).SetResponse(response).SetTimeMS(timeMS);
    AnalyticsManager::PostDataResponse(parameters);
    LeaveBreadcrumb("data_resp", parameters);
}

void AnalyticsWrapper::PostBootstrapStart(const std::string& id, int totalTimeMS) {
    // Comes first so that the device info precedes the start-up events.
    TrySendDeviceInfoOnce();
    const auto parameters = BootstrapParameters().SetId(id).SetTotalTimeMS(totalTimeMS);
    AnalyticsManager::PostBootStrapStart(parameters);
    LeaveBreadcrumb("bootstrap_start", parameters);
}

void AnalyticsWrapper::PostBootstrapStep(const BootstrapStepData& data) {
    BootstrapStepParameters parameters;
    parameters.SetId(data.Id)
        .SetSequence(data.Sequence)
        .SetStage(data.Stage)
        .SetItem(data.Item)
        .SetStatus(data.Status)
        .SetTimeMS(data.TimeMS)
        .SetTotalTimeMS(data.TotalTimeMS)
        .SetOrderId(data.OrderId);
    // Set only when there is one, so a step that went well carries no error parameter at all.
    if (data.Error) {
        parameters.SetError(data.Error);
    }
    AnalyticsManager::PostBootStrapStep(parameters);
    LeaveBreadcrumb("bootstrap_step", parameters);
}

void AnalyticsWrapper::PostBootstrapEnd(const std::string& id, int totalTimeMS, const std::string& error) {
    BootstrapEndParameters parameters;
    parameters.SetId(id).SetTotalTimeMS(totalTimeMS);
    // An empty text, the default argument, means that start-up ended without an error.
    if (!error.empty()) {
        parameters.SetError(error);
    }
    AnalyticsManager::PostBootStrapEnd(parameters);
    LeaveBreadcrumb("bootstrap_end", parameters);
    // The flag has to be set before the call below, which returns early without it. It stays set,
    // so later changes of age or consent are posted at once.
    PerGame<WrapperState>().BootstrapHasEnded = true;
    PostSessionData();
}

void AnalyticsWrapper::PostGameData(const std::string& fileName, const std::string& sha1) {
    const auto parameters = GameDataParameters().SetFileName(fileName).SetSHA1(sha1);
    AnalyticsManager::PostGameData(parameters);
    LeaveBreadcrumb("game_data_pull", parameters);
}

void AnalyticsWrapper::PostTransaction(const TransactionData& data) {
    IAPTransactionParameters parameters;
    // The status travels as its position in the enum, for example 1 for TransactionValidated.
    // Reordering TransactionStatus or inserting into it would change the meaning of the numbers
    // sent; add new values at the end.
    parameters.SetIAPStatus(static_cast<int>(data.IAPStatus))
        .SetProductID(data.ProductID)
        .SetCurrencyCode(data.CurrencyCode)
        .SetInternalErrorCode(data.InternalErrorCode)
        .SetLocalCurrencyValue(data.LocalCurrencyValue)
        .SetProductType(data.ProductType)
        .SetSalesID(data.SalesID)
        .SetSalesType(data.SalesType)
        .SetTransactionID(data.TransactionID);
    AnalyticsManager::PostTransaction(parameters);
    LeaveBreadcrumb("transaction", parameters);
}

void AnalyticsWrapper::PostTransactionClick(const TransactionClickData& data) {
    IAPTransactionClickParameters parameters;
    parameters.SetCurrencyCode(data.CurrencyCode)
        .SetLocalCurrencyValue(data.LocalCurrencyValue)
        .SetProductID(data.ProductID)
        .SetProductType(data.ProductType)
        .SetSalesID(data.SalesID)
        .SetSalesType(data.SalesType);
    AnalyticsManager::PostTransactionClick(parameters);
    // Same event, with the product and sale ahead of the price in the breadcrumb.
    LeaveBreadcrumb("transaction_click", Picked(parameters, {"product_id", "product_type", "sales_id", "sales_type",
                                                             "value_local", "currency"}));
}

// Like the three updates that follow, this posts no event. It changes a property that is copied
// into events posted from now on.
void AnalyticsWrapper::UpdateIDFA(const std::string& value) {
    AnalyticsManager::SetAdvertisingID(value);
    EnsureFirebaseUserPropertiesAreSet();
}

void AnalyticsWrapper::UpdateNetworkStatus(const std::string& value) {
    AnalyticsManager::SetNetworkStatus(value);
    EnsureFirebaseUserPropertiesAreSet();
}

void AnalyticsWrapper::UpdateNetworkPing(int value) {
    AnalyticsManager::SetNetworkPing(value);
    EnsureFirebaseUserPropertiesAreSet();
}

void AnalyticsWrapper::UpdateUserBackendID(const std::string& id) {
    AnalyticsManager::SetBackendID(id);
    EnsureFirebaseUserPropertiesAreSet();
    // The ID is captured by value, as the call may wait for the SDK.
    WithCrashReports([id](ICrashReportSdk& sdk) { sdk.SetUserId(id); });
}

void AnalyticsWrapper::UpdateConsentData(std::optional<int> age, std::optional<bool> gdpr) {
    SessionData& session = PerGame<WrapperState>().Session;
    // Both values are stored before the single post, so a change of age and consent together gives
    // one event. A missing age is stored as 0, replacing any set earlier.
    session.Set(session.Age, age.value_or(0));
    session.Set(session.Consent, ConsentText(gdpr));
    PostSessionData();
}

void AnalyticsWrapper::UpdateSessionAge(int value) {
    SessionData& session = PerGame<WrapperState>().Session;
    session.Set(session.Age, value);
    PostSessionData();
}

void AnalyticsWrapper::UpdateSessionGDPR(bool value) {
    SessionData& session = PerGame<WrapperState>().Session;
    // The bool always holds an answer, so this records "Given" or "Refused" and never returns to
    // "NotAsked".
    session.Set(session.Consent, ConsentText(value));
    PostSessionData();
}

void AnalyticsWrapper::UpdateSessionAtt(bool) {
    // Posts only if an earlier change of age or consent is still waiting; otherwise it does
    // nothing.
    PostSessionData();
}

} // namespace kestrel::analytics
