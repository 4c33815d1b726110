/*
 * Sets up sign-in, cloud save, the mailbox and social sign-in, one bootstrap step each. The steps
 * meet only in the container: sign-in registers the objects that the other three fetch from it, so
 * it has to come before them. The mailbox and social steps end early, with nothing registered,
 * when their feature is off.
 */
#include "startup/steps/AccountSteps.h"

#include "account/auth/AuthService.h"
#include "account/auth/DefaultAuthService.h"
#include "account/cloudsave/CloudsaveService.h"
#include "account/mail/MailboxService.h"
#include "account/mail/VornMailProvider.h"
#include "account/social/SocialAuthService.h"
#include "ads/consent/ConsentService.h"
#include "analytics/crash/FirebaseCrashlytics.h"
#include "core/features/FeatureFlags.h"
#include "core/logging/Logs.h"
#include "engine/base/Strings.h"
#include "net/connection/MetaEnvironment.h"
#include "ui/localization/Localization.h"

namespace kestrel::startup {

using namespace account;

Task<> AuthServiceBootstrapper::Execute(BootstrapContext context) {
    const net::MetaEnvironment& environment = _container.Get<net::MetaEnvironment>();
    const auto client = DefaultAuthServiceBuilder::Build(Logs::Bootstrap(), [&](DefaultAuthServiceBuilder& builder) {
        // The storage is keyed by the endpoint, so what is kept for one is not read under another.
        builder.WithPersistentStorageWorkspace(net::AsStorageKey(environment.MetaEndpoint));
        builder.WithHttpBackend(environment.MetaEndpointURL).Requester = _container.Resolve<net::IHttpRequester>();
        builder.FormerBackend = Uri(net::MetaSettings::Fetch().EndpointFallbackURL);
    });
    const auto auth = std::make_shared<AuthService>(Logs::Meta(), client);
    // Both are registered before the wait below, so they can be resolved while the sign-in is
    // still under way. They go in under different types, as the later steps ask for one or the
    // other.
    _container.RegisterFromInstance<AuthService>(auth);
    _container.RegisterFromInstance<IAuthService>(client);

    const AuthService::UserState result = co_await auth->LoadVerifyOrRegister(context.Token());
    context.Log().Info("Initialized authentication:");
    context.Log().InfoFormat(" - Result: {0}", result);
    context.Log().InfoFormat(" - IsNew:  {0}", auth->IsNewUser());

    const auto [user, state] = auth->GetUser();
    analytics::FirebaseCrashlytics::SetCustomKey("auth_user_id", user.IsValid() ? user.ID : "none");
    analytics::FirebaseCrashlytics::SetCustomKey("auth_user_state", Strings::ToLower(EnumName(state)));
}

Task<> CloudsaveServiceBootstrapper::Execute(BootstrapContext) {
    auto client = std::make_shared<AuthorizedClient>(_container.Resolve<net::IHttpRequester>(),
                                                     _container.Resolve<IAuthService>(),
                                                     _container.Get<net::MetaEnvironment>().MetaEndpointURL.ToString());
    _container.RegisterFromInstance<ICloudsaveService>(std::make_shared<CloudsaveService>(std::move(client)));
    co_return;
}

Task<> MailboxServiceBootstrapper::Execute(BootstrapContext) {
    if (!FeatureFlags::IsEnabled(Feature::Mailbox)) {
        co_return;
    }
    std::string url = _container.Get<net::MetaEnvironment>().MetaEndpointURL.ToString();
    // Cuts the slashes at the end: "api//" keeps its first 3 characters, and a text without one
    // keeps them all. For slashes alone the search gives npos, which plus 1 is 0, and nothing is
    // left.
    url.erase(url.find_last_not_of('/') + 1);
    const auto culture = ui::Localization::CurrentCulture();
    const auto provider = std::make_shared<DefaultVornMailProvider>(
        Logs::Meta(), _container.Resolve<net::IHttpRequester>(), _container.Resolve<IAuthService>(), url,
        culture ? std::string(culture->Name()) : "en-us");
    provider->SetAPIVersion("v2.0");
    const auto system = std::make_shared<MailboxSystem>(Logs::Mailbox());
    system->RegisterMailProvider(provider);
    _container.RegisterFromInstance<IMailboxService>(
        std::make_shared<MailboxService>(system, _container.Resolve<IMetaEventBus>()));
}

Task<> SocialAuthBootstrapper::Execute(BootstrapContext context) {
    if (!FeatureFlags::IsEnabled(Feature::SocialAuth)) {
        co_return;
    }
    const ads::ConsentService& consent = _container.Get<ads::ConsentService>();
    // Asks again on each resume, with no limit but the token, since the provider is created from
    // the answer given.
    while (!consent.ConsentExists()) {
        co_await Yield(context.Token());
    }
    const auto social =
        SocialAuthFactory::CreateProvider(consent.ConsentGiven(), _container.Get<AuthService>().Service());
    co_await social->LoadAllCachedDataAsync(context.Token());
    // Registered only after the cached data has loaded; a load that throws leaves nothing
    // registered.
    _container.RegisterFromInstance<ISocialAuthService>(social);
}

} // namespace kestrel::startup
