/*
 * Asks the backend to delete the player's data and follows the job that results. RequestDeletion
 * and GetStatus share one path: both give up when offline, put a bearer token on the request and
 * hand it to Send, which reduces the answer to the job's state or to nothing. That state goes into
 * the profile in memory first and is then written out. The default service at the end makes no
 * request and answers after a delay.
 */
#include "account/deletion/DataDeletionService.h"

#include "core/json/KestrelJson.h"
#include "engine/base/Random.h"
#include "engine/base/Runtime.h"
#include "net/http/HttpExtensions.h"
#include "profile/PlayerProfile.h"

namespace kestrel::account {

using profile::DataProcessingJobState;

namespace {

/// The answer is the state of one job.
constexpr HttpLimits StateLimits{.Bytes = 64 << 10};

enum class DataProcessingJobKind { Assemble, Delete };
BOOST_DESCRIBE_ENUM(DataProcessingJobKind, Assemble, Delete)

struct DeleteDataRequest {
    std::optional<std::string> Idfa;
    std::optional<std::string> Gaid; ///< The server expects the login user's id here.

    void Describe(auto& field) {
        field("idfa", Idfa);
        field("gaid", Gaid);
    }
};

// Send uses State alone; the other fields are read from the answer and dropped.
struct DataProcessingJob {
    DataProcessingJobKind Kind = DataProcessingJobKind::Assemble;
    DataProcessingJobState State = DataProcessingJobState::Queued;
    std::optional<std::string> Url;
    DateTime CreatedAt;
    std::optional<DateTime> EndedAt;

    void Describe(auto& field) {
        field("kind", Kind);
        field("state", State);
        field("url", Url);
        field("createdAt", CreatedAt);
        field("endedAt", EndedAt);
    }
};

struct DataProcessingResponse {
    std::optional<DataProcessingJob> Job;

    void Describe(auto& field) { field("job", Job); }
};

} // namespace

DataDeletionService::DataDeletionService(net::IHttpRequester& requester, AuthService& auth,
                                         profile::IProfileService& profileService, net::INetworkService& networkService,
                                         ads::IPlayerConsent& consentService,
                                         const net::MetaEnvironment& metaEnvironment)
    : _requester(requester),
      _auth(auth),
      _profileService(profileService),
      _networkService(networkService),
      _consentService(consentService),
      _endpoint(metaEnvironment.MetaEndpointURL) {}

Task<bool> DataDeletionService::RequestDeletion(CancellationToken ct) {
    if (!_networkService.IsOnline()) {
        co_return false;
    }
    HttpRequest request("POST", net::RelativeFromPath(_endpoint, "v1.0/gdpr/delete"), StateLimits);
    net::Bearer(request, co_await _auth.GetTokenString(ct));
    const AuthUser user = _auth.GetUser().User;
    // Without a valid user the request still goes out, with Gaid left empty. Idfa is not filled in
    // here.
    net::WriteJson(request, KestrelHttpJsonSerializer::Instance,
                   DeleteDataRequest{.Gaid = user.IsValid() ? std::optional(user.ID) : std::nullopt});
    const auto state = co_await Send(std::move(request), ct);
    // A refusal leaves the stored state as it was and writes nothing.
    if (state) {
        StoredState() = *state;
        co_await _profileService.WriteAsync(ct);
    }
    co_return state.has_value();
}

Task<DataProcessingJobState> DataDeletionService::GetStatus(CancellationToken ct) {
    if (!_networkService.IsOnline()) {
        co_return DataProcessingJobState::None;
    }
    HttpRequest request("GET", net::RelativeFromPath(_endpoint, "v1.0/gdpr/status"), StateLimits);
    net::Bearer(request, co_await _auth.GetTokenString(ct));
    const auto state = co_await Send(std::move(request), ct);
    if (!state) {
        co_return DataProcessingJobState::None;
    }
    // The exchange stores the new state and gives back the old one. With Queued stored and Done
    // answered, changed is true and the profile is written; a second Done finds Done stored, so
    // nothing is written.
    const bool changed = std::exchange(StoredState(), *state) != *state;
    // This depends on the state alone, not on a change, so each call that is answered with Done
    // runs both steps again.
    if (*state == DataProcessingJobState::Done) {
        co_await _consentService.SetConsent(false);
        co_await _auth.Unload(ct);
    }
    if (changed) {
        co_await _profileService.WriteAsync(ct);
    }
    co_return *state;
}

Task<std::optional<DataProcessingJobState>> DataDeletionService::Send(HttpRequest request, CancellationToken ct) {
    const HttpResponse response = co_await _requester.Request(std::move(request), ct);
    if (!response.IsSuccess()) {
        co_return std::nullopt;
    }
    const auto answer = net::ReadJson<DataProcessingResponse>(response, KestrelHttpJsonSerializer::Instance);
    // A success without a job is not a refusal: it fails the task, where a refusal gives the
    // callers an empty result.
    if (!answer.Job) {
        throw core::ParseException("The answer holds no deletion job");
    }
    co_return answer.Job->State;
}

// Gives a reference into the live profile, so assigning to it changes the profile in memory at
// once. Saving it takes a separate WriteAsync.
DataProcessingJobState& DataDeletionService::StoredState() const {
    return _profileService.PlayerProfile().ConsentProfile().Consent().DataProcessingState;
}

Task<bool> DefaultDataDeletionService::RequestDeletion(CancellationToken ct) {
    co_await Delay(TimeSpan::FromMilliseconds(WaitTimeInMs), ct);
    co_return true;
}

Task<DataProcessingJobState> DefaultDataDeletionService::GetStatus(CancellationToken ct) {
    co_await Delay(TimeSpan::FromMilliseconds(WaitTimeInMs), ct);
    Random& random = PerGame<Random>();
    // The two draws are independent: a first draw of 0.1 throws, while 0.3 followed by 0.4 gives
    // Done and 0.3 followed by 0.7 gives Queued.
    if (random.Value() < 0.25f) {
        throw Exception("Test exception");
    }
    co_return random.Value() < 0.5f ? DataProcessingJobState::Done : DataProcessingJobState::Queued;
}

} // namespace kestrel::account
