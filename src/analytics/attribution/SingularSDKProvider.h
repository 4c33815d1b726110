#pragma once

#include <deque>
#include <thread>

#include "analytics/attribution/BaseProvider.h"

namespace kestrel::analytics {

KESTREL_EXCEPTION(SingularThreadException, Exception);

struct SingularSDKConfiguration : ProviderConfiguration {
    std::string APIKey;
    std::string APISecret;

    void Describe(auto& field) {
        ProviderConfiguration::Describe(field);
        field("APIKey", APIKey);
        field("APISecret", APISecret);
    }
};

/// Drives the attribution SDK, which is started only with the player's consent and told nothing without it.
/// The SDK may be called from the initialising thread alone: tracking calls from others are queued and replayed
/// there, one a frame. Hold it in a shared_ptr.
class SingularSDKProvider : public BaseProvider, public std::enable_shared_from_this<SingularSDKProvider> {
public:
    static constexpr int SingularSessionTimeoutInSec = 43200;

    explicit SingularSDKProvider(Log logger);

    [[nodiscard]] bool IsValidInstance() const override { return _sdk != nullptr; }
    void SetGDPRConsent(bool consent) override;
    void SetServerUninstallToken(const std::string& token) override;
    void TrackEvent(const std::string& eventName, const AttributionData& eventData) override;
    void TrackCustomRevenue(const std::string& eventName, const std::optional<std::string>& currency, double amount,
                            const std::optional<RevenueProduct>& product) override;
    void TrackAdRevenue(const std::string& mediationName, const std::string& currencyCode, float revenue,
                        const ImpressionDetails& impressionData) override;

private:
    using TrackingCall = std::function<void(IAttributionSdk&)>;

    void InitializeInternal() override;
    void InitializeSDKWithConsentIfNeeded();
    [[nodiscard]] bool MayTrack(std::string_view what) const;
    void RequireInitThread() const;
    void Route(TrackingCall call);
    Task<> ReplayQueued();

    std::shared_ptr<IAttributionSdk> _sdk;
    bool _started = false;
    std::thread::id _initThread;
    std::mutex _queueMutex;
    std::deque<TrackingCall> _dataQueue;
};

} // namespace kestrel::analytics
