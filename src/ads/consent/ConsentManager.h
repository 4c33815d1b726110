#pragma once

#include "ads/consent/ConsentData.h"
#include "ads/consent/Tracking.h"
#include "core/logging/Log.h"
#include "core/logging/RepeatedFailure.h"
#include "engine/base/Clock.h"

namespace kestrel::ads {

/// Tracking was asked for a player whose age is unknown or below 16.
KESTREL_EXCEPTION(NotAllowedException, Exception);

/// Owns the consent record, and decides from it whether the player may be tracked. Every query reads the file again,
/// and every setter writes it at once. Main thread only.
class ConsentManager {
public:
    struct AdvertisingIdRequest {
        bool Accepted = true;
        bool GaveZeroIdentifier = false;
    };

    /// Over the file in the player's data folder.
    ConsentManager();
    explicit ConsentManager(std::shared_ptr<IResolver> resolver) : _resolvers{std::move(resolver)} {}

    [[nodiscard]] static ConsentManager& Shared();
    void SetLogger(Log logger) { _logger = std::move(logger); }

    /// As entered, not counted forward.
    Task<std::optional<int>> Age();
    Task<std::optional<bool>> GdprConsent();
    Task<bool> HasSetGDPRConsent();
    /// None when no resolver has a record; the one in memory then stays.
    Task<std::optional<ConsentData>> GetData(CancellationToken token = {});

    /// Empties the record in memory, for when its file has been deleted.
    void Forget();
    void SetAge(int value);
    /// A yes throws NotAllowedException for a player who may not consent.
    void SetGdprConsent(bool value);

    /// Gives the zero identifier at once to a player who is too young or said no. Throws while the age is unknown.
    AdvertisingIdRequest RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback = {}) const;
    static Task<ATTrackingManagerAuthorizationStatus> RequestATTrackingAuthorization(CancellationToken token);

    static void PostAgeReqEvent();
    static void PostConsentReqEvent();
    static void PostAgeRespEvent(int age, int timeMS);
    static void PostConsentRespEvent(bool gdpr, int timeMS);
    static void UpdateAgeSessionData(int age);
    static void UpdateConsentSessionData(bool gdprConsent);

private:
    void Adopt(const ConsentData& data);
    void Store(const ConsentData& data) const;
    void SaveData();
    void ThrowIfNotAllowed() const;
    void SetupATT();

    Log _logger;
    std::vector<std::shared_ptr<IResolver>> _resolvers;
    ConsentData _data;
    bool _unsaved = false;       ///< The last save failed, so the file is older than the record.
    RepeatedFailure _unreadable; ///< Each search reads the file again, and a damaged one is told of once.
    std::vector<std::string> _mendedToldOf;
    Stopwatch _ATTUserInputTimer;
};

} // namespace kestrel::ads
