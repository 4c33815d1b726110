#pragma once

#include "account/auth/AuthService.h"
#include "account/deletion/IDataDeleter.h"
#include "ads/consent/IPlayerConsent.h"
#include "core/container/DiContainer.h"
#include "net/connection/MetaEnvironment.h"
#include "net/connection/NetworkService.h"
#include "net/http/IHttpRequester.h"
#include "profile/ProfileService.h"

namespace kestrel::account {

/// Keeps the job's state in the profile. Once the job is done it withdraws the consent and unloads the identity.
class DataDeletionService : public IDataDeleter, public std::enable_shared_from_this<DataDeletionService> {
public:
    using Dependencies = Needs<net::IHttpRequester&, AuthService&, profile::ProfileService&, net::NetworkService&,
                               ads::IPlayerConsent&, net::MetaEnvironment&>;
    DataDeletionService(net::IHttpRequester& requester, AuthService& auth, profile::IProfileService& profileService,
                        net::INetworkService& networkService, ads::IPlayerConsent& consentService,
                        const net::MetaEnvironment& metaEnvironment);

    Task<bool> RequestDeletion(CancellationToken ct) override;
    Task<profile::DataProcessingJobState> GetStatus(CancellationToken ct) override;

private:
    /// The job's state; nothing when the server refuses.
    Task<std::optional<profile::DataProcessingJobState>> Send(HttpRequest request, CancellationToken ct);
    [[nodiscard]] profile::DataProcessingJobState& StoredState() const;

    net::IHttpRequester& _requester;
    AuthService& _auth;
    profile::IProfileService& _profileService;
    net::INetworkService& _networkService;
    ads::IPlayerConsent& _consentService;
    Uri _endpoint;
};

/// Bound until start-up has a login: it waits, then answers by chance, and touches nothing.
class DefaultDataDeletionService : public IDataDeleter {
public:
    static constexpr int WaitTimeInMs = 3000;

    Task<bool> RequestDeletion(CancellationToken ct) override;
    Task<profile::DataProcessingJobState> GetStatus(CancellationToken ct) override;
};

} // namespace kestrel::account
