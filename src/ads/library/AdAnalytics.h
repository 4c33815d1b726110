#pragma once

#include "ads/library/AdManager.h"

namespace kestrel::ads {

/// Turns the ad manager's events into analytics events. Offline, an error report holds back further errors and
/// requests for the configured sampling time.
class AdAnalytics {
public:
    AdAnalytics(AdManager& manager, bool isAutoLoadDisabled);

private:
    void Hook(AdUnitEvents& events, AdSystemConstants::AdUnitTypes unit, bool reportsRequests);
    [[nodiscard]] bool CanSendAnalytics() const;

    const AdManager& _manager;
    bool _online = true;
    std::optional<double> _lastErrorTime;
    std::vector<Subscription> _hooks;
};

} // namespace kestrel::ads
