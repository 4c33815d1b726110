/*
 * Forwards to the shared ConsentManager while keeping its own copies of the answers in _age and
 * _gdpr. InitAsync fills the copies and must run before a setter, because a save writes the
 * manager's whole record. Each setter reads its answer back from the manager and passes it on to
 * the session data.
 */
#include "ads/consent/ConsentService.h"

#include "ads/consent/ConsentManager.h"
#include "core/storage/FileStorage.h"
#include "engine/base/Application.h"
#include "engine/base/Math.h"

namespace kestrel::ads {

Task<> ConsentService::InitAsync() {
    ConsentManager::Shared().SetLogger(_log);
    _age = co_await ConsentManager::Shared().Age();
    _gdpr = co_await ConsentManager::Shared().GdprConsent();
}

Task<> ConsentService::SetAge(int value) {
    ConsentManager::Shared().SetAge(value);
    _age = co_await ConsentManager::Shared().Age();
    if (_age) {
        ConsentManager::UpdateAgeSessionData(*_age);
    }
}

Task<> ConsentService::SetConsent(bool value) {
    // Throws for a yes that is not allowed, before _gdpr changes.
    ConsentManager::Shared().SetGdprConsent(value);
    _gdpr = co_await ConsentManager::Shared().GdprConsent();
    if (_gdpr) {
        ConsentManager::UpdateConsentSessionData(*_gdpr);
    }
}

void ConsentService::Reset() {
    // Deleting the file is not enough: GetData would then find nothing, and the manager would keep
    // its old answers until Forget.
    FileStorage(PerGame<Application>().DataFolder.string(), _log, StoredFileBound::Settings)
        .Delete(std::string(LocalStorageResolver::StorageKey));
    ConsentManager::Shared().Forget();
    _age.reset();
    _gdpr.reset();
}

Task<ATTrackingManagerAuthorizationStatus> ConsentService::RequestATTrackingAuthorization(CancellationToken token) {
    return ConsentManager::RequestATTrackingAuthorization(std::move(token));
}

void ConsentService::RequestAdvertisingIdentifierAsync() {
    // With no callback given, an identifier goes only to analytics. Throws while the age is
    // unknown.
    ConsentManager::Shared().RequestAdvertisingIdentifierAsync();
}

void ConsentService::PostAgeReqEvent() {
    // The age and consent prompts share this timer, so one must be answered before the other is
    // asked.
    _timeWaitForUser.Start();
    ConsentManager::PostAgeReqEvent();
}

void ConsentService::PostAgeRespEvent() {
    ConsentManager::PostAgeRespEvent(Age(), TruncateToInt(_timeWaitForUser.Elapsed().TotalMilliseconds()));
    _timeWaitForUser.Stop();
}

void ConsentService::PostConsentReqEvent() {
    _timeWaitForUser.Start();
    ConsentManager::PostConsentReqEvent();
}

void ConsentService::PostConsentRespEvent() {
    ConsentManager::PostConsentRespEvent(ConsentGiven(), TruncateToInt(_timeWaitForUser.Elapsed().TotalMilliseconds()));
    _timeWaitForUser.Stop();
}

} // namespace kestrel::ads
