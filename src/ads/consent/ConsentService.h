#pragma once

#include "ads/consent/IPlayerConsent.h"
#include "ads/consent/Tracking.h"
#include "core/logging/Log.h"
#include "engine/base/Clock.h"

namespace kestrel::ads {

/// The player's age and consent, kept in memory for services that need them at once. Empty until `InitAsync`.
class ConsentService final : public IPlayerConsent {
public:
    explicit ConsentService(Log log) : _log(std::move(log)) {}

    [[nodiscard]] bool AgeExists() const { return _age.has_value(); }
    [[nodiscard]] bool ConsentExists() const { return _gdpr.has_value(); }
    /// As entered; -1 when absent.
    [[nodiscard]] int Age() const { return _age.value_or(-1); }
    [[nodiscard]] bool ConsentGiven() const override { return _gdpr.value_or(false); }

    Task<> InitAsync();
    Task<> SetAge(int value);
    Task<> SetConsent(bool value) override;
    /// Deletes the stored record, and the one in memory.
    void Reset();

    Task<ATTrackingManagerAuthorizationStatus> RequestATTrackingAuthorization(CancellationToken token);
    void RequestAdvertisingIdentifierAsync();

    /// The answers' times add up: the one stopwatch is never reset.
    void PostAgeReqEvent();
    void PostAgeRespEvent();
    void PostConsentReqEvent();
    void PostConsentRespEvent();

private:
    std::optional<int> _age;
    std::optional<bool> _gdpr;
    Stopwatch _timeWaitForUser = Stopwatch::StartNew();
    Log _log;
};

} // namespace kestrel::ads
