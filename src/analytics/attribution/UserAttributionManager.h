#pragma once

#include "analytics/AnalyticsWrapper.h"
#include "analytics/attribution/BaseProvider.h"
#include "engine/base/Signal.h"

namespace kestrel::analytics {

/// What attribution listens to: `PerGame<AttributionSources>()`.
struct AttributionSources {
    std::string LaunchLink; ///< The link that opened the game, if one did.
    Signal<std::string> LinkOpened;
    /// Raised by the advert mediation for every impression.
    Signal<const AdImpressionData&> ImpressionDataReady;
};

/// The front of install attribution: `PerGame<UserAttributionManager>()`, for the main thread.
class UserAttributionManager {
public:
    using ProviderFactory = std::function<std::shared_ptr<BaseProvider>(Log)>;

    UserAttributionManager();

    /// Throws UserAttributionInitException unless there is exactly one valid provider, a configuration and a user id.
    void Initialize(Log logger, UserData user);
    [[nodiscard]] bool IsInitialized() const { return _provider && _provider->IsInitialized; }

    // These throw InvalidOperationException before Initialize.
    void SetUninstallToken(const std::string& token) { Provider().SetServerUninstallToken(token); }
    void TrackLogin() { TrackEvent("login", {}); }
    void TrackCompleteRegistration() { TrackEvent("complete_registration", {}); }
    void TrackEvent(const std::string& eventName, const AttributionData& eventData) {
        Provider().TrackEvent(eventName, eventData);
    }
    void TrackAdRevenue(const std::string& mediationName, const std::string& currencyCode, float revenue,
                        const ImpressionDetails& impressionData) {
        Provider().TrackAdRevenue(mediationName, currencyCode, revenue, impressionData);
    }

    /// The pairs of a link's query, undecoded; a link without any goes whole under the key "attribution".
    [[nodiscard]] std::optional<AttributionData> ResolveAttributionData(const std::string& data) const;

    /// The candidates, by name.
    OrderedMap<std::string, ProviderFactory> Providers;
    std::optional<AttributionData> ApplicationLaunchAttributionData;
    Signal<const AttributionData&> OnReceivedConversionData;
    Signal<const AttributionData&> OnReceivedAttributionData;

private:
    [[nodiscard]] BaseProvider& Provider() const;
    [[nodiscard]] std::shared_ptr<BaseProvider> FindValidInstance() const;
    [[nodiscard]] AttributionData GetAttributionDataFromUrl(const std::string& url) const;
    [[noreturn]] void Abort(const std::string& message) const;
    void FollowLinks();
    void TrackImpression(const AdImpressionData& impression);

    Log _logger;
    std::shared_ptr<BaseProvider> _provider;
    std::vector<Subscription> _subscriptions;
};

} // namespace kestrel::analytics
