/*
 * Keeps the configuration, user id and consent before the subclass's own start-up runs, and
 * reports revenue as plain events for subclasses that do not override the revenue methods.
 */
#include "analytics/attribution/BaseProvider.h"

namespace kestrel::analytics {

void BaseProvider::Initialize(std::shared_ptr<ProviderConfiguration> config, UserData user) {
    _configuration = std::move(config);
    _userID = std::move(user.UserID);
    _consent = user.GDPRConsentGiven;
    InitializeInternal();
}

void BaseProvider::TrackCustomRevenue(const std::string& eventName, const std::optional<std::string>&, double,
                                      const std::optional<RevenueProduct>&) {
    // Only the event's name gets through; currency, amount and product are dropped.
    TrackEvent(eventName, {});
}

void BaseProvider::TrackAdRevenue(const std::string& mediationName, const std::string& currencyCode, float revenue,
                                  const ImpressionDetails& impressionData) {
    AttributionData data{{"ad_mediation", mediationName}, {"currency", currencyCode}, {"revenue", ToText(revenue)}};
    // A detail whose key equals one of the three entries above replaces that entry.
    for (const auto& [key, value] : impressionData) {
        data[key] = value.value_or("");
    }
    TrackEvent("ad_revenue", data);
}

} // namespace kestrel::analytics
