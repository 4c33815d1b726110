// The name under which each record of LibraryParameters.h is posted.

#include "analytics/AnalyticsManager.h"
#include "analytics/events/DeviceInfoFactory.h"

namespace kestrel::analytics {

void AnalyticsManager::PostAdImpressionEvent(const AdImpressionParameters& parameters) {
    PostEventWithDeviceData("ad_impression", parameters);
}

// The event is "ad_request", although the method and the record say Requested. The string is what
// gets posted, so changing it to match would rename the event.
void AnalyticsManager::PostAdRequestedEvent(const AdRequestedParameters& parameters) {
    PostEventWithDeviceData("ad_request", parameters);
}

void AnalyticsManager::PostAdLoadedEvent(const AdLoadedParameters& parameters) {
    PostEventWithDeviceData("ad_loaded", parameters);
}

void AnalyticsManager::PostAdErrorEvent(const AdErrorParameters& parameters) {
    PostEventWithDeviceData("ad_error", parameters);
}

void AnalyticsManager::PostAdClickedEvent(const AdClickedParameters& parameters) {
    PostEventWithDeviceData("ad_clicked", parameters);
}

void AnalyticsManager::PostAdServedEvent(const AdServedParameters& parameters) {
    PostEventWithDeviceData("ad_served", parameters);
}

void AnalyticsManager::PostAdWillPlayEvent(const AdWillPlayParameters& parameters) {
    PostEventWithDeviceData("ad_will_play", parameters);
}

// The two data events pass false as a third argument, which the other posts in this file leave
// out.
void AnalyticsManager::PostDataRequest(const DataRequestParameters& parameters) {
    PostEventWithDeviceData("data_req", parameters, false);
}

void AnalyticsManager::PostDataResponse(const DataResponseParameters& parameters) {
    PostEventWithDeviceData("data_resp", parameters, false);
}

// Also accepts a BootstrapEndParameters, since that derives from BootstrapParameters; an error set
// in it would then go out under bootstrap_start.
void AnalyticsManager::PostBootStrapStart(const BootstrapParameters& parameters) {
    PostEventWithDeviceData("bootstrap_start", parameters);
}

void AnalyticsManager::PostBootStrapEnd(const BootstrapEndParameters& parameters) {
    PostEventWithDeviceData("bootstrap_end", parameters);
}

// Uses PostEvent, as game_data_pull does below, whereas the start and end of the bootstrap are
// posted with device data.
void AnalyticsManager::PostBootStrapStep(const BootstrapStepParameters& parameters) {
    PostEvent("bootstrap_step", parameters);
}

void AnalyticsManager::PostTransaction(const IAPTransactionParameters& parameters) {
    PostEventWithDeviceData("transaction", parameters);
}

void AnalyticsManager::PostTransactionClick(const IAPTransactionClickParameters& parameters) {
    PostEventWithDeviceData("transaction_click", parameters);
}

void AnalyticsManager::PostGameData(const GameDataParameters& parameters) {
    PostEvent("game_data_pull", parameters);
}

void AnalyticsManager::PostSessionData(const SessionParameters& parameters) {
    PostEventWithDeviceData("session_data", parameters);
}

// Takes no record from the caller: the factory builds one from the values held at the time of the
// call. That record is a temporary and lives only until PostEventWithDeviceData returns.
void AnalyticsManager::PostDeviceInfo() {
    PostEventWithDeviceData("device_info", DeviceInfoFactory::NewDeviceInfoParameters());
}

} // namespace kestrel::analytics
