/*
 * Asks the start-up consent questions and reports them. Each screen's prompt opens a pending
 * answer, shows the screen and returns a task, which a button's handler later completes after
 * hiding the screen. The helpers at the end serve screens without such a prompt: they time the
 * question from enable to disable, and send the last value set when the screen goes away.
 */
#include "ui/screens/startup/ConsentScreens.h"

#include "ads/consent/ConsentManager.h"
#include "analytics/events/GameEvents.h"
#include "core/logging/Logs.h"
#include "engine/base/Application.h"

namespace kestrel::ui {

using ads::ConsentManager;

void PostConsentStep(const std::string& type, const std::string& subType, int stepNo) {
    analytics::AnalyticsPostEventHelper::PostAppStepEvent(
        analytics::AppStepParameters().SetType(type).SetSubType(subType).SetStepNo(stepNo).SetSteps(3));
}

void ScreenConsentAge::Awake() {
    _buttonConfirm->Clicked.Add([this] { ConfirmAge(); });
    _sliderAge->ValueChanged.Add([this](float value) { UpdateAge(TruncateToInt(value)); });
}

Task<int> ScreenConsentAge::PromptForAge() {
    const Task<int> age = _pending.Ask();
    // Starts each prompt from no age, which also disables the confirm button until an age above 0
    // is chosen.
    UpdateAge(0);
    SetActive(true);
    return age;
}

// Holds the age within 0 to OldestAge: 70 is kept as 65 and shown as "65+", while -3 becomes 0,
// shown as "--", and can't be confirmed.
void ScreenConsentAge::UpdateAge(int age) {
    _current = std::clamp(age, 0, OldestAge);
    _textAge->SetText(FormatAge(_current));
    _buttonConfirm->Interactable = age > 0;
}

void ScreenConsentAge::ConfirmAge() {
    // A second press finds the answer already given and does nothing. The screen is hidden before
    // the answer is given, so that whatever waits for it finds the screen gone.
    if (_pending.IsOpen()) {
        SetActive(false);
        _pending.Give(_current);
    }
}

std::string ScreenConsentAge::FormatAge(int age) {
    if (age <= 0) {
        return "--";
    }
    return age < OldestAge ? ToText(age) : Format("{0}+", OldestAge);
}

void ScreenConsentData::Awake() {
    if (_buttonConfirm) {
        _buttonConfirm->Clicked.Add([this] { Answer(true); });
    }
    if (_buttonRefuse) {
        _buttonRefuse->Clicked.Add([this] { Answer(false); });
    }
    _text->onLinkClicked.Add([this](const UILabelLink::Link& link) { OnLink(link); });
}

Task<bool> ScreenConsentData::PromptForConfirm(net::MetaEnvironment environment) {
    const Task<bool> answer = _pending.Ask();
    // Stored before the screen is shown, because the links in the text read their addresses from
    // it when tapped. Other link ids are ignored.
    _environment = std::move(environment);
    SetActive(true);
    return answer;
}

void ScreenConsentData::OnLink(const UILabelLink::Link& link) const {
    if (link.ID == "terms") {
        PerGame<Application>().OpenWebPage(_environment.TermsOfServiceURL.ToString());
    } else if (link.ID == "privacy") {
        PerGame<Application>().OpenWebPage(_environment.PrivacyPolicyURL.ToString());
    }
}

void ScreenConsentData::Answer(bool confirmed) {
    if (_pending.IsOpen()) {
        SetActive(false);
        _pending.Give(confirmed);
    }
}

void ScreenConsentPersonalizedAds::PrepareForDevice(bool hasTrackingPrompt) {
    _iOSParent->SetActive(hasTrackingPrompt);
    _androidParent->SetActive(!hasTrackingPrompt);
    _localizationKey = hasTrackingPrompt ? _iosKey : _androidKey;
}

void ScreenConsentPersonalizedAds::Awake() {
    // The key is read this once, so PrepareForDevice has to come first; a later call would swap
    // the two parents but leave the text as it was.
    _localize->SetKey(_localizationKey);
    _okButton->Clicked.Add([this] { Answer(true); });
    _noButton->Clicked.Add([this] { Answer(false); });
    _continueButton->Clicked.Add([this] { ContinuePressed().Forget(); });
}

void ScreenConsentPersonalizedAds::OnEnable() {
    PostConsentStep("advertising_consent", "ad_consent_presented", 2);
}

Task<bool> ScreenConsentPersonalizedAds::PromptForConsent(CancellationToken token) {
    const Task<bool> answer = _pending.Ask();
    _ct = std::move(token);
    SetActive(true);
    return answer;
}

Task<> ScreenConsentPersonalizedAds::ContinuePressed() {
    using enum ads::ATTrackingManagerAuthorizationStatus;
    try {
        const auto status = co_await _consent->RequestATTrackingAuthorization(_ct);
        // The screen may be destroyed while the system's prompt is open, and then there is nothing
        // left to answer. Any status other than authorized, such as denied or restricted, counts
        // as a no.
        if (!IsDestroyed()) {
            Answer(status == ATTrackingManagerAuthorizationStatusAuthorized);
        }
    } catch (const std::exception& error) {
        // The prompt stays open, so the player can answer again.
        Logs::Bootstrap().Error(error.what());
    }
}

// The two plain buttons and the tracking prompt all end here, so the third step is posted
// whichever way the answer came.
void ScreenConsentPersonalizedAds::Answer(bool allowed) {
    PostConsentStep("advertising_consent", "ad_consent_responded", 3);
    SetActive(false);
    _pending.Give(allowed);
}

void UIConsentHelper::OnEnable() {
    _timeWaitForUser.Restart();
    TriggerDataReqEvent();
}

void UIConsentHelper::OnDisable() {
    _timeWaitForUser.Stop();
    // In whole milliseconds, with the fraction cut off: 2.5 seconds are reported as 2500.
    TriggerDataRespEvent(TruncateToInt(_timeWaitForUser.Elapsed().TotalMilliseconds()));
}

// Writes the record at once and keeps a copy, which the report needs when the component is
// disabled. Until this is called the copy is 0.
void UIConsentAgeHelper::SetAge(int age) {
    _age = age;
    ConsentManager::Shared().SetAge(age);
}

void UIConsentAgeHelper::TriggerDataReqEvent() {
    ConsentManager::PostAgeReqEvent();
}

void UIConsentAgeHelper::TriggerDataRespEvent(int timeMS) {
    ConsentManager::UpdateAgeSessionData(_age);
    ConsentManager::PostAgeRespEvent(_age, timeMS);
}

// The record changes at once, the report waits for the disable and sends the last choice; before
// any choice that is false.
void UIConsentGDPRHelper::SetGDPRConsent(bool consent) {
    ConsentManager::Shared().SetGdprConsent(consent);
    _gdprConsent = consent;
}

void UIConsentGDPRHelper::TriggerDataReqEvent() {
    ConsentManager::PostConsentReqEvent();
}

void UIConsentGDPRHelper::TriggerDataRespEvent(int timeMS) {
    ConsentManager::UpdateConsentSessionData(_gdprConsent);
    ConsentManager::PostConsentRespEvent(_gdprConsent, timeMS);
}

} // namespace kestrel::ui
