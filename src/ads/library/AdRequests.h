/*
 * Defines ad requests, the services that process them and the manager that owns those services. A
 * request carries its placement, callback and cancellation source from the provider to the queue
 * of the matching service. Concrete services are discovered by their base type, and the manager
 * updates them once per frame.
 */
#pragma once

#include "ads/library/AdDiscovery.h"
#include "ads/library/BaseService.h"
#include "engine/base/Signal.h"

namespace kestrel::ads {

/// A `Multiple` request is retried as often as the configuration says.
enum class RequestType { Single, Multiple };

// Adds nothing to the base but a type of its own. As an aggregate with a base it takes a second
// pair of braces, as in `{{.Status = ...}}`.
struct AdResponse : BaseServiceResponse {};
using AdResponseCallback = std::function<void(const AdResponse&)>;

class AdRequest : public BaseServiceRequest<AdResponse> {
public:
    AdRequest(std::string placementName, AdResponseCallback response, CancellationSource tokenSource, int retries,
              int timeout, RequestType type)
        : BaseServiceRequest(std::move(response), std::move(tokenSource), retries, timeout),
          _placement(std::move(placementName)),
          _requestType(type) {}
    // For requests without settings of their own: passes 0 for both retries and timeout.
    AdRequest(std::string placementName, AdResponseCallback response, CancellationSource tokenSource, RequestType type)
        : AdRequest(std::move(placementName), std::move(response), std::move(tokenSource), 0, 0, type) {}

    [[nodiscard]] const std::string& Placement() const { return _placement; }
    [[nodiscard]] RequestType Type() const { return _requestType; }

private:
    std::string _placement;
    RequestType _requestType;
};

class MobileRewardedAdRequest : public AdRequest {
public:
    using AdRequest::AdRequest;
};

class MobileInterstitialRequest : public AdRequest {
public:
    using AdRequest::AdRequest;
    /// The service has asked the SDK to load.
    Signal<> OnLoadTriggered;
};

// The defaults start nothing and call each request completed at once, so a service that really
// loads ads has to override both methods.
class BaseAdService : public BaseService<AdRequest, AdResponse>, public IInstanceValidator {
protected:
    void OnStartRequest(AdRequest&) override {}
    bool IsRequestCompleted(AdRequest&) override { return true; }
};

class BaseRewardedAdService : public BaseAdService {
public:
    // Keeps this base from being chosen as a service. A derived service must override it and
    // return true to be found.
    [[nodiscard]] bool IsValidInstance() const override { return false; }
};

// A separate type from the rewarded base, because `Init` looks services up by type and would
// otherwise confuse the two kinds.
class BaseInterstitialAdService : public BaseAdService {
public:
    [[nodiscard]] bool IsValidInstance() const override { return false; }
};

class IAdRequestManager {
public:
    virtual ~IAdRequestManager() = default;

    Signal<bool> OnPauseChangedEvent;

    // Call this before enqueuing, as no service is known earlier.
    virtual void Init(Log logger) = 0;
    [[nodiscard]] virtual AdDispatcher& Dispatcher() = 0;
    virtual void EnqueueRewardedAd(std::shared_ptr<AdRequest> request) = 0;
    virtual void EnqueueInterstitial(std::shared_ptr<AdRequest> request) = 0;
};

/// Drives the dispatcher and the two request services in every frame after `Init`, whatever the game's state.
/// A request for which no service was found is answered as timed out.
class AdRequestManager : public IAdRequestManager {
public:
    void Init(Log logger) override;
    // Can be obtained before `Init`, but is updated only by the frame subscription made there.
    [[nodiscard]] AdDispatcher& Dispatcher() override { return _dispatcher; }
    void EnqueueRewardedAd(std::shared_ptr<AdRequest> request) override;
    void EnqueueInterstitial(std::shared_ptr<AdRequest> request) override;

private:
    void Update();

    AdDispatcher _dispatcher;
    // Held by the common base so that both kinds are queued and updated by the same code. Null
    // when discovery found none.
    std::shared_ptr<BaseAdService> _rewardAdservice;
    std::shared_ptr<BaseAdService> _interstitialAdService;
    // The callbacks capture `this`. Being declared after the dispatcher and the services, the
    // subscriptions are destroyed before them.
    Subscription _frame;
    Subscription _pause;
};

} // namespace kestrel::ads
