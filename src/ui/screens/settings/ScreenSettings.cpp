/*
 * Runs the settings screen: switches for sound, music, quality and consent, links to the legal
 * pages, and the request to delete the player's data. Enabling the screen shows the stored values
 * and subscribes to its controls; disabling it drops the subscriptions and flushes the saver.
 * Consent and deletion are coroutines that share one flag, so that only one of them runs at a
 * time. Both put their prompts into the popup view, and unless deletion stops at once for being
 * offline, they finish by unloading that view and showing the stored values again if the screen
 * still exists.
 */
#include "ui/screens/settings/ScreenSettings.h"

#include "account/deletion/IDataDeleter.h"
#include "ads/consent/ConsentService.h"
#include "core/build/BuildDetails.h"
#include "core/logging/Logs.h"
#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "engine/base/TypeName.h"
#include "engine/render/QualitySettings.h"
#include "net/connection/MetaEnvironment.h"
#include "net/connection/NetworkService.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileService.h"
#include "run/quality/Quality.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/library/UIView.h"
#include "ui/localization/Localization.h"
#include "ui/screens/WaitingScreens.h"
#include "ui/screens/settings/SettingsStrings.h"
#include "ui/screens/startup/ConsentScreens.h"

namespace kestrel::ui {
namespace {

namespace Text = SettingsStrings;
using profile::DataProcessingJobState;

void LogError(std::string_view headline, const std::exception& error) {
    const Log& log = Logs::Default();
    log.Warning(headline);
    // Taken through the reference, typeid names the class that was thrown, not std::exception.
    log.WarningFormat(Text::ErrorType, TypeName(typeid(error)));
    log.Warning(std::string(Text::ErrorMessage) + error.what());
}

/// Through the label's own localizer where it has one, which would otherwise put back its key when it wakes.
void ShowText(Label& label, std::string_view key) {
    if (const Ref<Localize> localize = label.Object().GetComponent<Localize>()) {
        localize->SetKey(key);
    } else {
        label.SetText(Localization::GetString(key));
    }
}

/// Clears the flag however the flow ends.
class FlowGuard {
public:
    // Lives in the coroutine's frame, so the flag stays set across every suspension and is cleared
    // on a return and on an exception alike. The flag has to outlive the guard, which holds only a
    // reference to it.
    explicit FlowGuard(bool& running) : _running(running) { _running = true; }
    // A copy would clear the flag when it went, while the flow was still running.
    FlowGuard(const FlowGuard&) = delete;
    ~FlowGuard() { _running = false; }

private:
    bool& _running;
};

} // namespace

// The saver is built from shared_from_this, which needs the settings service to be owned by a
// shared pointer already.
ScreenSettings::ScreenSettings(profile::PlayerSettingsService& playerSettingsService,
                               const run::QualityConfig& qualityConfig, ads::ConsentService& consentService,
                               const core::BuildDetails& buildDetails, net::INetworkService& networkService,
                               profile::IProfileService& profileService, account::IDataDeleter& dataDeleter,
                               const net::MetaEnvironment& metaEnvironment)
    : _playerSettingsService(playerSettingsService),
      _qualityConfig(qualityConfig),
      _consentService(consentService),
      _buildDetails(buildDetails),
      _networkService(networkService),
      _profileService(profileService),
      _dataDeleter(dataDeleter),
      _metaEnvironment(metaEnvironment),
      _saver(std::in_place, playerSettingsService.shared_from_this()) {}

void ScreenSettings::OnEnable() {
    _listeners.push_back(_btnClose->Clicked.Subscribe([this] { OnClose(); }));
    _listeners.push_back(_btnTerms->Clicked.Subscribe([this] { OpenTermsOfService(); }));
    _listeners.push_back(_btnPrivacy->Clicked.Subscribe([this] { OpenPrivacyPolicy(); }));
    _listeners.push_back(_btnDeleteData->Clicked.Subscribe([this] { OpenDeleteData(); }));
    // Comes before the switches are subscribed, and sets them without notifying, so that showing a
    // value is never taken for the player's flip.
    ShowStoredValues();
    // The setting changes at once, while the write is left to the saver, which OnDisable flushes.
    _listeners.push_back(_toggleMusic->ValueChanged.Subscribe([this](bool on) {
        _playerSettingsService->PlayerSettings().SetIsMusicEnabled(on);
        SaveSettings();
    }));
    _listeners.push_back(_toggleSound->ValueChanged.Subscribe([this](bool on) {
        _playerSettingsService->PlayerSettings().SetIsSfxEnabled(on);
        SaveSettings();
    }));
    // Whichever way it is flipped, the prompt decides; the switch then shows what was stored.
    _listeners.push_back(_toggleConsent->ValueChanged.Subscribe([this](bool) { ShowConsentPopup(); }));
    _listeners.push_back(_togglePerformanceBoost->ValueChanged.Subscribe([this](bool on) { SetQuality(on); }));

    const auto& version = *_buildDetails;
    // A missing part is left blank: with no version and number 34 the label reads "Ver:  - 34".
    _gameVersion->SetText("Ver: " + version.Version.value_or("") + " - " + version.Number.value_or(""));
    // Ready before the first request, so that it never arrives after its answer.
    OwnLayout().Load(ScreenWaiting::Tag);
}

void ScreenSettings::OnDisable() {
    // OnEnable subscribes anew each time, so listeners kept from the last opening would make every
    // tap act twice.
    _listeners.clear();
    // A player who closes the settings may well be about to quit.
    _saver->Flush();
}

void ScreenSettings::ShowStoredValues() {
    const profile::PlayerSettings& settings = _playerSettingsService->PlayerSettings();
    _toggleMusic->SetIsOnWithoutNotify(settings.IsMusicEnabled());
    _toggleSound->SetIsOnWithoutNotify(settings.IsSfxEnabled());
    _consentParent->SetActive(_consentService->Age() > AgeOfConsent);
    _toggleConsent->SetIsOnWithoutNotify(_consentService->ConsentGiven());
    // The switch is on when the boost is off, that is at any level but Performance. SetQuality
    // reads it the same way, so the two have to change together.
    _togglePerformanceBoost->SetIsOnWithoutNotify(PerGame<QualitySettings>().Level() != _qualityConfig->Performance());
    ShowText(*_recommendPerformanceBoost, settings.QualityRecommendation() == profile::QualityRecommendation::Default
                                              ? _recommendOnLocalization
                                              : _recommendOffLocalization);
}

void ScreenSettings::SetPromptShade(bool shown) const {
    if (_promptShade) {
        _promptShade->SetActive(shown);
    }
}

void ScreenSettings::OnClose() {
    OwnLayout().Hide(Layout.ScreenID);
}

void ScreenSettings::OpenTermsOfService() const {
    PerGame<Application>().OpenWebPage(_metaEnvironment->TermsOfServiceURL.ToString());
}

void ScreenSettings::OpenPrivacyPolicy() const {
    PerGame<Application>().OpenWebPage(_metaEnvironment->PrivacyPolicyURL.ToString());
}

void ScreenSettings::SaveSettings() {
    _saver->Save();
}

void ScreenSettings::SetQuality(bool boostOff) const {
    PerGame<QualitySettings>().SetLevel(boostOff ? _qualityConfig->Quality() : _qualityConfig->Performance());
}

void ScreenSettings::ShowConsentPopup() {
    if (_flowRunning) {
        // The flip has already moved the switch, so it is put back to the stored answer while the
        // running flow goes on.
        _toggleConsent->SetIsOnWithoutNotify(_consentService->ConsentGiven());
        return;
    }
    // Started without being awaited: the handler returns at once, and the flow carries on by
    // itself.
    ConsentFlow().Forget();
}

Task<> ScreenSettings::ConsentFlow() {
    const FlowGuard running(_flowRunning);
    const CancellationSource source;
    UIView& view = UIViews::Get(Views::Popup);
    // Kept until the view is unloaded and the switches are put right, then thrown on at the end.
    std::exception_ptr failure;
    try {
        // A question that cannot be shown is its one line, and changes nothing.
        bool answered = false;
        // Without consent the player is asked to give it; with consent, whether to keep it. If the
        // prompt does not load, the answer stays unset and neither the consent nor the profile is
        // written.
        if (!_consentService->ConsentGiven()) {
            if (const Ref<ScreenConsentPersonalizedAds> prompt =
                    co_await view.TryLoad<ScreenConsentPersonalizedAds>(_screenImproveAds)) {
                prompt->PrepareForDevice(false);
                SetPromptShade(true);
                const bool allowed = co_await prompt->PromptForConsent(source.Token());
                co_await _consentService->SetConsent(allowed);
                answered = true;
            }
        } else if (const Ref<ScreenConsentData> prompt =
                       co_await view.TryLoad<ScreenConsentData>(_screenWithdrawConsent)) {
            // Its confirming button keeps the consent, and the other withdraws it.
            const bool keep = co_await prompt->PromptForConfirm(*_metaEnvironment);
            co_await _consentService->SetConsent(keep);
            answered = true;
        }
        // Written after the consent is set, so that the profile is saved with the new answer.
        if (answered) {
            co_await _profileService->WriteAsync(source.Token());
        }
    } catch (const std::exception& error) {
        source.Cancel();
        LogError(Text::ConsentError, error);
        failure = std::current_exception();
    }
    view.UnloadAll();
    // The screen may have been destroyed while a prompt was open, and its widgets must not be
    // touched then.
    if (!IsDestroyed()) {
        SetPromptShade(false);
        // Puts the consent switch back to what is stored, whether the player accepted, declined or
        // never saw the prompt.
        ShowStoredValues();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void ScreenSettings::OpenDeleteData() {
    // There is no switch to put back here, so a tap during a running flow is simply ignored.
    if (!_flowRunning) {
        DeleteDataFlow().Forget();
    }
}

Task<> ScreenSettings::DeleteDataFlow() {
    const FlowGuard running(_flowRunning);
    // The time limit is set only when a request goes out: the prompts may be read for as long as the player likes.
    const CancellationSource source;
    if (!_networkService->IsOnline()) {
        co_await ShowPrompt(_errorScreenReference, DialogueType::Ok);
        co_return;
    }
    std::exception_ptr failure;
    try {
        // The stored state picks the path: a queued request is looked up on the server, a finished
        // one is only announced, and with none the player is asked.
        switch (_profileService->PlayerProfile().ConsentProfile().Consent().DataProcessingState) {
        case DataProcessingJobState::Queued:
            co_await CheckDeletionStatus(source);
            break;
        case DataProcessingJobState::Done:
            co_await ShowPrompt(_screenDeleteDataCompleted, DialogueType::Ok);
            break;
        case DataProcessingJobState::None:
            co_await AskForDeletion(source);
            break;
        }
    } catch (const std::exception&) {
        source.Cancel();
        // The exception may have skipped the HideWaiting that follows the request, which would
        // leave the waiting screen up.
        HideWaiting();
        // A handler cannot contain co_await, so the error is kept and its prompt shown after the
        // try.
        failure = std::current_exception();
    }
    if (failure) {
        // Has a try of its own, so that a failing error prompt does not keep the first failure
        // from being logged below.
        try {
            co_await ShowPrompt(_errorScreenReference, DialogueType::Ok);
        } catch (const std::exception& error) {
            LogError(Text::DeleteDataError, error);
        }
        try {
            // Thrown only to reach the exception's type and message. It is caught right here, so
            // unlike in the consent flow it does not leave the coroutine.
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            LogError(Text::DeleteDataError, error);
        }
    }
    UIViews::Get(Views::Popup).UnloadAll();
    // A finished deletion has taken the consent with it.
    if (!IsDestroyed()) {
        ShowStoredValues();
    }
}

Task<> ScreenSettings::AskForDeletion(CancellationSource source) {
    // Two confirmations are needed. A prompt that cannot be shown answers false, so nothing is
    // sent unless the player has seen and accepted both.
    if (!co_await ShowPrompt(_screenDeleteData, DialogueType::OkCancel)) {
        co_return;
    }
    if (!co_await ShowPrompt(_screenDeleteDataConfirmation, DialogueType::OkCancel)) {
        co_return;
    }
    co_await ShowWaiting();
    // Set once the waiting screen is up or given up on, so that the frames spent on it do not
    // count against the request.
    source.CancelAfter(RequestTimeLimit);
    const bool sent = co_await _dataDeleter->RequestDeletion(source.Token());
    // Goes before the result's prompt, so that the waiting screen is not left over it.
    HideWaiting();
    if (sent) {
        Logs::Default().Info(Text::DeleteSent);
        co_await ShowPrompt(_screenDeleteDataSent, DialogueType::Ok);
    } else {
        Logs::Default().Info(Text::DeleteRefused);
        co_await ShowPrompt(_errorScreenReference, DialogueType::Ok);
    }
}

Task<> ScreenSettings::CheckDeletionStatus(CancellationSource source) {
    co_await ShowWaiting();
    source.CancelAfter(RequestTimeLimit);
    const DataProcessingJobState status = co_await _dataDeleter->GetStatus(source.Token());
    HideWaiting();
    // Here None means that no usable status came back, not that nothing was requested, so the
    // error is shown.
    if (status == DataProcessingJobState::None) {
        Logs::Default().Info(Text::StatusRefused);
        co_await ShowPrompt(_errorScreenReference, DialogueType::Ok);
        co_return;
    }
    Logs::Default().Info(Text::StatusAnswered);
    // Any status other than Done, such as Queued, is shown as still processing.
    co_await ShowPrompt(status == DataProcessingJobState::Done ? _screenDeleteDataCompleted
                                                               : _screenDeleteDataProcessing,
                        DialogueType::Ok);
}

Task<bool> ScreenSettings::ShowPrompt(AssetRef prompt, DialogueType type) {
    // A prompt that cannot be shown counts as declined; for a mere notice that changes nothing.
    const Ref<ScreenDialogue> screen = co_await UIViews::Get(Views::Popup).TryLoad<ScreenDialogue>(std::move(prompt));
    if (!screen) {
        co_return false;
    }
    co_return co_await screen->Prompt(type, {});
}

Task<> ScreenSettings::ShowWaiting() {
    // At 60 frames a second this is two seconds. After that the caller goes on with its request,
    // whether or not the screen is showing.
    constexpr int MostFrames = 120;
    const UILayoutCommands layout = OwnLayout();
    layout.Show(ScreenWaiting::Tag);
    // One that cannot be loaded is not waited for.
    for (int frame = 0; frame < MostFrames && layout.Load(ScreenWaiting::Tag) && !layout.IsShowing(ScreenWaiting::Tag);
         ++frame) {
        co_await NextFrame();
    }
}

void ScreenSettings::HideWaiting() {
    const UILayoutCommands layout = OwnLayout();
    // A waiting screen that is still loading would otherwise come up after the answer, and stay.
    if (const std::optional<PackedEntityWithWorld> screen = layout.Load(ScreenWaiting::Tag)) {
        // The entity may be gone by now, in which case there is no command left to remove.
        if (const std::optional<Entity> entity = screen->Unpack()) {
            screen->World()->DelIfExists<UIScreenActivationCommand>(*entity);
        }
    }
    // Removing the command stops a screen that is still to come; this takes down one that is
    // already showing.
    layout.Hide(ScreenWaiting::Tag);
}

} // namespace kestrel::ui
