/*
 * Asks the player for age, data handling and ad consent, each in a popup, and records the outcome.
 * An Execute decides whether its question is still open and whether the player is old enough for
 * it; Ask then loads the screen, waits for the answer and reports the funnel steps, with Guarded
 * around it to contain failures. The age has to be settled first, because the two later questions
 * branch on it. The test variant writes its answers directly instead.
 */
#include "startup/steps/ConsentBootstrappers.h"

#include "account/deletion/DataDeletionService.h"
#include "ads/consent/ConsentManager.h"
#include "profile/ProfileService.h"
#include "ui/library/UIView.h"
#include "ui/screens/startup/ConsentScreens.h"

namespace kestrel::startup {
namespace {

using ads::ConsentData;
using ads::ConsentManager;
using ads::ConsentService;
using ui::PostConsentStep;

/// Neither a desktop nor Android has a tracking prompt of its own.
constexpr bool HasTrackingPrompt = false;

ui::UIView& PopupView() {
    return ui::UIViews::Get(ui::Views::Popup);
}

} // namespace

Task<> ConsentBootstrapper::Guarded(Task<> flow, std::string flowName, Log log) {
    try {
        co_await flow;
    } catch (const std::exception& error) {
        log.Warning(Format("Error while presenting {0} consent flow:", flowName), error);
    }
    PopupView().UnloadAll();
}

Task<> ConsentAgeBootstrapper::Execute(BootstrapContext context) {
    ConsentService& consent = _diContainer.Get<ConsentService>();
    co_await consent.InitAsync();
    if (!consent.AgeExists()) {
        co_await Guarded(Ask(), "age", context.Log());
    }
}

Task<> ConsentAgeBootstrapper::Ask() {
    ConsentService& consent = _diContainer.Get<ConsentService>();
    // A question that cannot be shown is left unanswered, and so asked again at the next start.
    const Ref<ui::ScreenConsentAge> screen = co_await PopupView().TryLoad<ui::ScreenConsentAge>(_reference);
    if (!screen) {
        co_return;
    }
    // The prompt is kept as a task and awaited further down, so the "presented" step and the
    // request event go out before the answer is in.
    const Task<int> age = screen->PromptForAge();
    PostConsentStep("age_gate", "enter_age_presented", 1);
    consent.PostAgeReqEvent();

    // The inner await yields the age, the outer one waits until it is stored. If either throws,
    // steps 2 and 3 and the response event are not posted, and Guarded logs the failure.
    co_await consent.SetAge(co_await age);
    PostConsentStep("age_gate", "age_set", 2);
    PostConsentStep("age_gate", "age_ok_tapped", 3);
    consent.PostAgeRespEvent();
}

Task<> ConsentDataBootstrapper::Execute(BootstrapContext context) {
    // Bound ahead of the early return below, so the deleter is there for players who are not asked
    // again too.
    _diContainer.Register<account::IDataDeleter>().To<account::DataDeletionService>().AsSingle();
    context.Log().Info("DataDeletion service initialized");

    const bool answered = co_await ConsentManager::Shared().HasSetGDPRConsent();
    const std::optional<int> age = co_await ConsentManager::Shared().Age();
    if (answered) {
        co_return;
    }
    // An empty optional compares as less than any number, so a player whose age is unknown takes
    // the same branch as one who is too young: refusal is recorded and no screen appears.
    if (age >= ConsentData::AgeOfConsent) {
        co_await Guarded(Ask(context.Token()), "data", context.Log());
    } else {
        ConsentManager::Shared().SetGdprConsent(false);
        co_await _diContainer.Get<profile::ProfileService>().WriteAsync(context.Token());
    }
}

Task<> ConsentDataBootstrapper::Ask(CancellationToken token) {
    const Task<Ref<ui::ScreenConsentData>> load = PopupView().TryLoad<ui::ScreenConsentData>(_reference);
    PostConsentStep("data_handling", "data_handling_loading", 1);
    const Ref<ui::ScreenConsentData> screen = co_await load;
    // Without a screen the profile is not written either; that happens only after an answer.
    if (!screen) {
        co_return;
    }
    const Task<bool> answer = screen->PromptForConfirm(_diContainer.Get<net::MetaEnvironment>());
    PostConsentStep("data_handling", "data_handling_presented", 2);

    co_await answer;
    PostConsentStep("data_handling", "data_handling_ok_tapped", 3);
    co_await _diContainer.Get<profile::ProfileService>().WriteAsync(token);
}

Task<> ConsentPersonalizedAdsBootstrapper::Execute(BootstrapContext context) {
    ConsentService& consent = _diContainer.Get<ConsentService>();
    if (consent.ConsentExists()) {
        co_return;
    }
    if (consent.Age() >= ConsentData::AgeOfConsent) {
        co_await Guarded(Ask(context.Token()), "personalized ads", context.Log());
    } else {
        // Refusal is stored without a screen, so no funnel step or request event is posted and no
        // advertising identifier is requested.
        co_await consent.SetConsent(false);
    }
}

Task<> ConsentPersonalizedAdsBootstrapper::Ask(CancellationToken token) {
    ConsentService& consent = _diContainer.Get<ConsentService>();
    PostConsentStep("advertising_consent", "ad_consent_loading", 1);
    consent.PostConsentReqEvent();
    const auto screen = co_await PopupView().TryLoad<ui::ScreenConsentPersonalizedAds>(_reference);
    if (!screen) {
        co_return;
    }
    screen->PrepareForDevice(HasTrackingPrompt);

    co_await consent.SetConsent(co_await screen->PromptForConsent(token));
    consent.PostConsentRespEvent();
    // Called whatever the answer was, but only once it is stored. It is not awaited, so the step
    // does not wait for the identifier.
    consent.RequestAdvertisingIdentifierAsync();
}

Task<> TestlabConsentBootstrapper::Execute(BootstrapContext) {
    ConsentService& consent = _diContainer.Get<ConsentService>();
    co_await consent.InitAsync();
    // 20 is above the limit of 16, so steps that compare the age treat this run as an adult's.
    // InitAsync comes first, as in the age step.
    co_await consent.SetAge(20);
    co_await consent.SetConsent(true);
}

} // namespace kestrel::startup
