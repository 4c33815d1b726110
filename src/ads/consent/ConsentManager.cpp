/*
 * Finds, keeps and saves the player's answers on age and consent, and gates tracking on them.
 * GetData takes the first record that a resolver yields and passes it to Adopt, which sets _data
 * and informs audience and analytics; the getters go through it. The setters change _data and call
 * SaveData, which writes the whole record, so stored answers must be loaded before one of them is
 * changed. The tracking checks read _data alone and load nothing themselves.
 */
#include "ads/consent/ConsentManager.h"

#include "analytics/AnalyticsWrapper.h"
#include "analytics/AudienceManager.h"
#include "core/storage/FileStorage.h"
#include "engine/base/Application.h"
#include "engine/base/Math.h"
#include "engine/base/TypeName.h"

namespace kestrel::ads {
namespace {

using analytics::AnalyticsWrapper;
using analytics::AudienceManager;

constexpr auto AgeEventType = "age_gate";
constexpr auto ConsentEventType = "data_consent";
constexpr auto ATTEventType = "att";

} // namespace

ConsentManager::ConsentManager()
    : ConsentManager(std::make_shared<LocalStorageResolver>(
          std::string(LocalStorageResolver::StorageKey),
          std::make_shared<FileStorage>(PerGame<Application>().DataFolder.string(), Log::Null,
                                        StoredFileBound::Settings))) {}

ConsentManager& ConsentManager::Shared() {
    return PerGame<ConsentManager>();
}

Task<std::optional<int>> ConsentManager::Age() {
    // The result is ignored: when no record is found, _data still has the answer held in memory.
    co_await GetData();
    co_return _data.age;
}

Task<std::optional<bool>> ConsentManager::GdprConsent() {
    co_await GetData();
    co_return _data.gdprConsent;
}

Task<bool> ConsentManager::HasSetGDPRConsent() {
    co_await GetData();
    co_return _data.gdprConsent.has_value();
}

Task<std::optional<ConsentData>> ConsentManager::GetData(CancellationToken token) {
    // Reading the file now would bring back the answers from before the failed save.
    if (_unsaved) {
        co_return _data;
    }
    for (const std::shared_ptr<IResolver>& resolver : _resolvers) {
        std::optional<ConsentData> data;
        try {
            data = co_await resolver->Resolve(token);
            // Each search reads the file again, and a damaged field is told of once.
            if (std::vector<std::string> mended = resolver->TakeMended(); mended != _mendedToldOf) {
                for (const std::string& line : mended) {
                    _logger.Warning(line);
                }
                // An undamaged read stores an empty list here, so the same damage appearing later
                // is logged again.
                _mendedToldOf = std::move(mended);
            }
            if (data && resolver->ShouldMigrate()) {
                Store(*data);
            }
        } catch (const std::exception& error) {
            const IResolver& failed = *resolver;
            // No record at all is how every first start begins; one that cannot be read means asking again.
            if (dynamic_cast<const FileNotFoundException*>(&error)) {
                _logger.InfoFormat("Resolver {0} failed with error: {1}", TypeName(typeid(failed)), error);
            } else if (_unreadable.IsNew(error)) {
                _logger.WarningFormat("Stored consent ({0}) could not be read by {1}, so it counts as not given: {2}",
                                      LocalStorageResolver::StorageKey, TypeName(typeid(failed)), error);
            }
            continue;
        }
        if (data) {
            _unreadable.Succeeded();
            Adopt(*data);
            co_return _data;
        }
    }
    co_return std::nullopt;
}

void ConsentManager::Adopt(const ConsentData& data) {
    _data = data;
    if (_data.age) {
        // A record without a date is stamped and saved as if the age were entered now, so counting
        // starts today.
        if (!_data.registrationDate) {
            SetAge(*_data.age);
        }
        AudienceManager::SetUserAge(_data.GetCalculatedAge());
    }
    // Adopt runs outside GetData's try block, so an exception let through here would fail the
    // whole query.
    try {
        AnalyticsWrapper::UpdateConsentData(_data.age, _data.gdprConsent);
    } catch (const std::exception& error) {
        _logger.InfoFormat("AnalyticsWrapper UpdateSessionData failed with error: {0}", error);
    }
}

void ConsentManager::SetAge(int value) {
    _data.age = value;
    _data.registrationDate = DateTime::UtcNow();
    AudienceManager::SetUserAge(value);
    SaveData();
}

void ConsentManager::SetGdprConsent(bool value) {
    // Only a yes is checked, and before _data changes, so a refused yes leaves the record as it
    // was.
    if (value) {
        ThrowIfNotAllowed();
    }
    _data.gdprConsent = value;
    SaveData();
}

void ConsentManager::Store(const ConsentData& data) const {
    // Only the first resolver can serve as the local store. When it is of another kind, SaveData
    // catches the exception below and the answers live in memory alone.
    auto* local = dynamic_cast<LocalStorageResolver*>(_resolvers.front().get());
    if (!local) {
        throw InvalidOperationException("There is no local store");
    }
    local->Store(data);
}

void ConsentManager::Forget() {
    _data = {};
    // Left set, the flag would make GetData return the emptied record instead of searching the
    // resolvers.
    _unsaved = false;
}

void ConsentManager::SaveData() {
    try {
        Store(_data);
        _unsaved = false;
    } catch (const std::exception& error) {
        // From here on GetData serves _data, until a later save succeeds or Forget is called.
        _unsaved = true;
        _logger.InfoFormat("LocalStorageResolver failed with error: {0}", error);
    }
}

void ConsentManager::ThrowIfNotAllowed() const {
    if (_data.IsCoppaUser()) {
        const char* message = _data.age ? "This call is not allowed because the user is COPPA (age < 16)."
                                        : "This call is not allowed because user age has not been set";
        _logger.Error(message);
        throw NotAllowedException(message);
    }
}

ConsentManager::AdvertisingIdRequest
ConsentManager::RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) const {
    if (!_data.age) {
        throw NotSupportedException(
            "Requesting Advertising ID before getting user's consent and age is not supported.");
    }
    const auto report = [callback = std::move(callback)](const std::string& identifier, bool trackingEnabled,
                                                         const std::string& error) {
        if (callback) {
            callback(identifier, trackingEnabled, error);
        }
        if (trackingEnabled && !identifier.empty()) {
            AnalyticsWrapper::UpdateIDFA(identifier);
        }
    };
    // An absent answer differs from false, so only an explicit no or an age below 16 takes the
    // zero branch: 20 with no answer goes to the helper, 15 with a yes does not.
    if (!_data.IsCoppaUser() && _data.gdprConsent != false) {
        PerGame<AdvertisingIdHelper>().RequestAdvertisingIdentifierAsync(report);
        return {};
    }
    // Runs the callback before this method returns; with tracking false, UpdateIDFA is not
    // reached.
    report(std::string(AdvertisingIdHelper::ZeroIdentifier), false, {});
    return {.GaveZeroIdentifier = true};
}

Task<ATTrackingManagerAuthorizationStatus> ConsentManager::RequestATTrackingAuthorization(CancellationToken token) {
    Shared().ThrowIfNotAllowed();
    // The handlers must be in place before the prompt can appear, or its events and timing are
    // lost.
    Shared().SetupATT();
    co_await Yield();
    co_return co_await PerGame<ATTrackingAuthorizationPlugin>().RequestAuthorization(token);
}

void ConsentManager::SetupATT() {
    auto& plugin = PerGame<ATTrackingAuthorizationPlugin>();
    // Set only while empty, so repeated calls replace nothing. The handlers hold a plain this, so
    // the manager must outlive their use.
    if (!plugin.OnUserInputShow) {
        plugin.OnUserInputShow = [this] {
            _ATTUserInputTimer.Restart();
            AnalyticsWrapper::PostDataRequest(ATTEventType);
        };
    }
    if (!plugin.OnUserInputReceived) {
        plugin.OnUserInputReceived = [this](ATTrackingManagerAuthorizationStatus status) {
            // Stopped first, so the time spent in the analytics call below does not count.
            _ATTUserInputTimer.Stop();
            AnalyticsWrapper::UpdateSessionAtt(
                status == ATTrackingManagerAuthorizationStatus::ATTrackingManagerAuthorizationStatusAuthorized);
            AnalyticsWrapper::PostDataResponse(ATTEventType, EnumName(status),
                                               TruncateToInt(_ATTUserInputTimer.Elapsed().TotalMilliseconds()));
        };
    }
}

void ConsentManager::PostAgeReqEvent() {
    AnalyticsWrapper::PostDataRequest(AgeEventType);
}

void ConsentManager::PostConsentReqEvent() {
    AnalyticsWrapper::PostDataRequest(ConsentEventType);
}

void ConsentManager::PostAgeRespEvent(int age, int timeMS) {
    AnalyticsWrapper::PostDataResponse(AgeEventType, ToText(age), timeMS);
}

void ConsentManager::PostConsentRespEvent(bool gdpr, int timeMS) {
    AnalyticsWrapper::PostDataResponse(ConsentEventType, ToText(gdpr), timeMS);
}

void ConsentManager::UpdateAgeSessionData(int age) {
    AnalyticsWrapper::UpdateSessionAge(age);
}

void ConsentManager::UpdateConsentSessionData(bool gdprConsent) {
    AnalyticsWrapper::UpdateSessionGDPR(gdprConsent);
}

} // namespace kestrel::ads
