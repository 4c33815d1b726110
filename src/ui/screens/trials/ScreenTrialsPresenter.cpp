#include "ui/screens/trials/ScreenTrialsPresenter.h"

#include "economy/unlocks/UnlockService.h"
#include "engine/base/Format.h"
#include "net/connection/INetworkService.h"
#include "net/connection/NetworkConnectionListener.h"
#include "net/content/RemoteContentService.h"
#include "profile/ProfileService.h"
#include "trials/ITrialsService.h"
#include "trials/TrialScheduler.h"
#include "ui/localization/LocalizationHelper.h"
#include "ui/screens/trials/ScreenTrials.h"
#include "ui/screens/trials/TrialScreenLinks.h"
#include "ui/screens/trials/TrialsStrings.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {

ScreenTrialsPresenter::ScreenTrialsPresenter(ScreenTrials& screen, trials::ITrialsService& trialsService,
                                             const IUISpritesProvider& spritesProvider,
                                             const net::INetworkService& networkService,
                                             const net::IRemoteContentService& remoteContentService,
                                             profile::IProfileService& profileService,
                                             const economy::IUnlockService& unlockService)
    : _screen(screen),
      _trialsService(trialsService),
      _spritesProvider(spritesProvider),
      _networkService(networkService),
      _remoteContentService(remoteContentService),
      _profileService(profileService),
      _unlockService(unlockService),
      _connection(PerGame<net::NetworkConnectionListener>().InternetAvailabilityChanged.Subscribe(
          [this](bool online) { OnInternetAvailabilityChanged(online); })) {}

std::vector<trials::Trial> ScreenTrialsPresenter::GetTrials() const {
    return _trialsService.GetTrials();
}

bool ScreenTrialsPresenter::IsUnlocked(const trials::Trial& trial) const {
    return _profileService.PlayerProfile().DistrictProfile().IsDistrictUnlocked(trial.District) &&
           _remoteContentService.IsContentAvailable({trial.District});
}

std::string ScreenTrialsPresenter::Name(const trials::Trial& trial) const {
    return TrialsStrings::TrialTitle(trial.LocalizationKey);
}

TrialWidget::Context ScreenTrialsPresenter::BuildContext(const trials::Trial& trial) {
    TrialWidget::Context context;
    context.Id = trial.Id;
    context.Name = Name(trial);
    context.IsUnlocked = IsUnlocked(trial);
    context.Description = LocalizationHelper::GetStringWithFormatKey(
        context.IsUnlocked ? TrialsStrings::Description : TrialsStrings::LockedDescription, trial.LocalizationKey);
    context.Progress = ToText(trial.Progress, "N0");
    context.WasSeen = trial.WasSeen;
    context.BackgroundColor = trial.BackgroundColor;
    context.GradientColor = trial.GradientColor;
    const TrialSpriteReferences pictures = _spritesProvider.GetTrialSpriteReferences(trial.TypeTag);
    context.BannerSprite = _spritesProvider.GetSprite(pictures.Banner);
    context.BackgroundSprite = _spritesProvider.GetSprite(pictures.Background);
    for (const DataTag rider : trial.GetRiderIds()) {
        context.RiderSprites.push_back(
            _spritesProvider.GetSprite(_spritesProvider.GetRiderSpriteReferences(rider).FullbodyPortrait));
    }
    context.SelectTrialAction = [this](const std::string& id) { SelectTrial(id); };
    context.RefreshTrialTimerAction = [this](const std::string& id) { RefreshTrialTimer(id); };
    return context;
}

bool ScreenTrialsPresenter::KnowsServerTime() const {
    // Online without a server's answer to the time counts as offline: the windows are judged on that clock alone.
    return _networkService.IsOnline() && _networkService.HasServerTime();
}

void ScreenTrialsPresenter::RefreshTrialTimer(const std::string& trialId) {
    if (!KnowsServerTime()) {
        for (const auto& [id, widget] : _screen.TrialWidgets()) {
            widget->SetOffline();
        }
        return;
    }
    const Ref<TrialWidget> widget = _screen.FindWidget(trialId);
    if (!widget) {
        return;
    }
    widget->SetTimer(_trialsService.TryGetTrialTimeSpan(trials::TrialTimerId(trialId)).value_or(TimeSpan::Zero()));
}

void ScreenTrialsPresenter::OnInternetAvailabilityChanged(bool isOnline) {
    if (!_screen.Active()) {
        return;
    }
    if (isOnline) {
        _screen.RefreshList();
        return;
    }
    for (const auto& [id, widget] : _screen.TrialWidgets()) {
        widget->SetOffline();
    }
    _screen.RefreshEmptyNotice();
}

void ScreenTrialsPresenter::PresentTrial(const std::string& trialId) {
    const std::optional<trials::Trial> trial = _trialsService.TryGetTrial(trialId);
    if (!trial) {
        return;
    }
    const TrialSpriteReferences pictures = _spritesProvider.GetTrialSpriteReferences(trial->TypeTag);
    ShowTrialLadder({.TrialId = trial->Id,
                     .Name = Name(*trial),
                     .Score = trial->Progress,
                     .PreviousScore = trial->PreviousProgress,
                     .BackgroundColor = trial->BackgroundColor,
                     .GradientColor = trial->GradientColor,
                     .BannerSprite = _spritesProvider.GetSprite(pictures.Banner),
                     .BackgroundSprite = _spritesProvider.GetSprite(pictures.Background)});
}

void ScreenTrialsPresenter::SelectTrial(const std::string& trialId) {
    const std::optional<trials::Trial> trial = _trialsService.TryGetTrial(trialId);
    if (!trial || !IsUnlocked(*trial)) {
        return;
    }
    ShowTrialRiderSelection({.TrialId = trial->Id, .Name = Name(*trial), .NameIdentifier = trial->NameIdentifier});
}

std::string_view ScreenTrialsPresenter::EmptyNoticeKey() const {
    if (!_unlockService.IsUnlocked(DataTags::UnlockEntries::Trials)) {
        return TrialsStrings::EmptyBeforeUnlock;
    }
    return KnowsServerTime() ? TrialsStrings::EmptyBetweenTrials : TrialsStrings::EmptyOffline;
}

void ScreenTrialsPresenter::ShowInfo() {
    UILayouts::Get(DataTags::Layouts::MainMenu).Show(DataTags::Screens::TrialInfo);
}

} // namespace kestrel::ui
