#pragma once

#include "analytics/VendorSdks.h"
#include "core/logging/Log.h"
#include "engine/assets/Asset.h"

namespace kestrel::analytics {

KESTREL_EXCEPTION(UserAttributionInitException, Exception);

struct UserData {
    std::string UserID;
    bool GDPRConsentGiven = false;
};

struct ProviderConfiguration : Asset {
    static constexpr const char* ActiveProviderConfigurationPath =
        "GeneratedBuildResources/UserAttributionConfiguration";

    bool Debug = false;
    std::string EventsPrefix; ///< No provider of this game applies it.

    KESTREL_FIELDS(Debug, EventsPrefix)
};

/// The details of an advert's impression; one that the network did not report has no value.
using ImpressionDetails = OrderedMap<std::string, std::optional<std::string>>;

/// One attribution service. By default revenue is reported as plain events.
class BaseProvider {
public:
    explicit BaseProvider(Log logger) : Logger(std::move(logger)) {}
    virtual ~BaseProvider() = default;

    void Initialize(std::shared_ptr<ProviderConfiguration> config, UserData user);
    [[nodiscard]] bool HasGDPRConsent() const { return _consent; }

    /// Whether this provider can serve on this build.
    [[nodiscard]] virtual bool IsValidInstance() const = 0;
    virtual void SetGDPRConsent(bool consent) { _consent = consent; }
    virtual void SetServerUninstallToken(const std::string& token) = 0;

    virtual void TrackEvent(const std::string& eventName, const AttributionData& eventData) = 0;
    virtual void TrackCustomRevenue(const std::string& eventName, const std::optional<std::string>& currency,
                                    double amount, const std::optional<RevenueProduct>& product);
    virtual void TrackAdRevenue(const std::string& mediationName, const std::string& currencyCode, float revenue,
                                const ImpressionDetails& impressionData);

    Log Logger;
    bool IsInitialized = false;

protected:
    virtual void InitializeInternal() {}

    std::shared_ptr<ProviderConfiguration> _configuration;
    std::string _userID;

private:
    std::atomic<bool> _consent = false;
};

} // namespace kestrel::analytics
