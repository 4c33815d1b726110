/*
 * Subscribes to the manager's own events, to which AdManager relays those of its provider, and
 * posts them as analytics events. Errors and requests first pass CanSendAnalytics, which reads the
 * connection state and last error time that the handlers here keep up to date. Loaded, will-play
 * and impression events are posted without that check.
 */
#include "ads/library/AdAnalytics.h"

#include "analytics/AnalyticsWrapper.h"
#include "engine/base/FrameLoop.h"
#include "net/connection/NetworkConnectionListener.h"

namespace kestrel::ads {
namespace {

using analytics::AnalyticsWrapper;
using AdUnit = AdSystemConstants::AdUnitTypes;

analytics::AdData ToAdData(const AdInfo& info) {
    return {info.AuctionId,       info.AdUnit,       info.Country,      info.AB,      info.SegmentName,
            info.AdNetwork,       info.InstanceName, info.InstanceId,   info.Revenue, info.Precision,
            info.LifetimeRevenue, info.EncryptedCPM, info.LoadingTimeMS};
}

// A missing revenue, lifetime revenue or conversion value is posted as 0, so the receiver can't
// tell it from a real zero.
void PostImpression(const ImpressionData& data) {
    AnalyticsWrapper::PostAdImpressionEvent(
        {data.AdDisplayTimeMS, data.AuctionId, data.AdUnit, data.AdNetwork, data.InstanceName, data.InstanceId,
         data.Country, data.Placement, data.Revenue.value_or(0), data.Precision, data.Ab, data.SegmentName,
         data.LifetimeRevenue.value_or(0), data.EncryptedCPM, data.ConversionValue.value_or(0)});
}

double Now() {
    return PerGame<FrameTime>().UnscaledTotal;
}

} // namespace

AdAnalytics::AdAnalytics(AdManager& manager, bool isAutoLoadDisabled) : _manager(manager) {
    // Rewarded requests are reported only when automatic loading is off, while the other two units
    // ask for it in either case.
    Hook(manager.RewardedAd, AdUnit::rewarded_video, isAutoLoadDisabled);
    Hook(manager.Interstitial, AdUnit::interstitial, true);
    Hook(manager.Banner, AdUnit::banner, true);
    _hooks.push_back(manager.OnAdWillPlay.Subscribe([](const AdInfo& info, const std::string& placement) {
        AnalyticsWrapper::PostAdWillPlayEvent(info.AdUnit, info.AuctionId, placement, info.AdNetwork);
    }));
    _hooks.push_back(manager.OnAdImpressionSuccess.Subscribe(PostImpression));
    _hooks.push_back(
        PerGame<net::NetworkConnectionListener>().InternetAvailabilityChanged.Subscribe([this](bool online) {
            _online = online;
            // Forgets an error posted while online, so that the first error after the connection
            // drops is still posted.
            if (!online) {
                _lastErrorTime.reset();
            }
        }));
}

void AdAnalytics::Hook(AdUnitEvents& events, AdUnit unit, bool reportsRequests) {
    const std::string name = EnumName(unit);
    _hooks.push_back(events.Requested.Subscribe([this, name, reportsRequests] {
        if (reportsRequests && CanSendAnalytics()) {
            AnalyticsWrapper::PostAdRequestedEvent(name);
        }
    }));
    _hooks.push_back(events.Loaded.Subscribe([name](const AdInfo& info) {
        analytics::AdData data = ToAdData(info);
        // The enum's name replaces the one in the info, so a unit's requested, loaded and error
        // events carry the same name.
        data.AdUnit = name;
        AnalyticsWrapper::PostAdLoadedEvent(data);
    }));
    _hooks.push_back(events.Error.Subscribe([this, name](const std::string& type, int code) {
        if (CanSendAnalytics()) {
            _lastErrorTime = Now();
            AnalyticsWrapper::PostAdErrorEvent(name, type, code);
        }
    }));
}

bool AdAnalytics::CanSendAnalytics() const {
    // With a sampling time of 120 and an offline error posted at second 50, reports are held back
    // up to and including second 170. A held error doesn't move _lastErrorTime, so it doesn't
    // prolong the wait.
    const AdConfiguration* configuration = _manager.ActiveConfiguration();
    return _online || !_lastErrorTime || !configuration ||
           configuration->AnalyticsSamplingTime < Now() - *_lastErrorTime;
}

} // namespace kestrel::ads
