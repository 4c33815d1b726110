/*
 * Turns trials into the contexts of their cards and decides what a tap, a timer or a change of
 * connection does to the list. The screen asks it for trials and contexts while building cards,
 * and the cards call back through the actions placed in those contexts. Whether a trial can be
 * entered is worked out from the profile and the downloaded content, and countdowns are shown only
 * with the server's time. The screen and the presenter refer to each other, so neither may be used
 * after the other is gone.
 */
#include "ui/screens/trials/ScreenTrialsPresenter.h"

#include "economy/unlocks/UnlockService.h"
#include "engine/base/Format.h"
#include "engine/base/Strings.h"
#include "net/connection/INetworkService.h"
#include "net/connection/NetworkConnectionListener.h"
#include "net/content/RemoteContentService.h"
#include "profile/ProfileService.h"
#include "trials/ITrialsService.h"
#include "trials/TrialScheduler.h"
#include "ui/localization/Localization.h"
#include "ui/localization/LocalizationHelper.h"
#include "ui/screens/trials/ScreenTrials.h"
#include "ui/screens/trials/TrialScreenLinks.h"
#include "ui/screens/trials/TrialsStrings.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {

// Listens from construction on, not just while the screen is shown, which is why the callback
// tests whether the screen is active.
ScreenTrialsPresenter::ScreenTrialsPresenter(ScreenTrials& screen, trials::ITrialsService& trialsService,
                                             const IUISpritesProvider& spritesProvider,
                                             const net::INetworkService& networkService,
                                             const net::IRemoteContentService& remoteContentService,
                                             profile::IProfileService& profileService,
                                             const economy::IUnlockService& unlockService,
                                             const gamedata::PlayerLadder& levelRewards)
    : _screen(screen),
      _trialsService(trialsService),
      _spritesProvider(spritesProvider),
      _networkService(networkService),
      _remoteContentService(remoteContentService),
      _profileService(profileService),
      _unlockService(unlockService),
      _levelRewards(levelRewards),
      _connection(PerGame<net::NetworkConnectionListener>().InternetAvailabilityChanged.Subscribe(
          [this](bool online) { OnInternetAvailabilityChanged(online); })) {}

std::vector<trials::Trial> ScreenTrialsPresenter::GetTrials() const {
    return _trialsService.GetTrials();
}

// Owning the district is not enough: its content must also be available, or the run would have
// nothing to load.
bool ScreenTrialsPresenter::IsUnlocked(const trials::Trial& trial) const {
    return _profileService.PlayerProfile().DistrictProfile().IsDistrictUnlocked(trial.District) &&
           _remoteContentService.IsContentAvailable({trial.District});
}

// When the district is unlocked and only its content is absent, the search is skipped and the
// trial's own text is used.
std::string ScreenTrialsPresenter::LockedDescription(const trials::Trial& trial) const {
    // A district of the level rewards says at which level it waits, or, once that level is reached, that it waits
    // there; any other keeps the trial's own text.
    if (!_profileService.PlayerProfile().DistrictProfile().IsDistrictUnlocked(trial.District)) {
        // The first step that grants the district decides the text; later ones are not looked at.
        for (const gamedata::LadderStep& step : _levelRewards.PlayerLadderSteps) {
            const bool unlocksIt = std::ranges::any_of(step.Rewards, [&](const gamedata::Reward& reward) {
                return reward.RewardType == DataTag::Composite(DataTags::Currencies::DistrictUnlock, trial.District);
            });
            if (!unlocksIt) {
                continue;
            }
            // sizeof counts the closing null, so 11 - 1 = 10 characters are dropped: a tag named
            // "Districts.Harbor" gives the key "districts.harbor". The name must be at least as
            // long as the prefix, or substr throws.
            const std::string district = Localization::GetString(Format(
                "districts.{0}", Strings::ToLower(DataTags::NameOf(trial.District).substr(sizeof("Districts.") - 1))));
            // Level() is compared one higher than stored. For a step with Score 5, a stored level
            // of 4 gives 5 >= 5 and the text to claim the district, while 3 gives 4 >= 5, false,
            // and the text to reach level 5.
            return _profileService.PlayerProfile().ProgressionProfile().Level() + 1 >= step.Score
                       ? LocalizationHelper::GetStringFormat(TrialsStrings::ClaimDistrict, district)
                       : LocalizationHelper::GetStringFormat(TrialsStrings::ReachLevelForDistrict, ToText(step.Score),
                                                             district);
        }
    }
    return LocalizationHelper::GetStringWithFormatKey(TrialsStrings::LockedDescription, trial.LocalizationKey);
}

std::string ScreenTrialsPresenter::Name(const trials::Trial& trial) const {
    return TrialsStrings::TrialTitle(trial.LocalizationKey);
}

// The lock is worked out before the description, which depends on it. Both actions hold a plain
// pointer to this presenter, so the cards must not use them after it is destroyed.
TrialWidget::Context ScreenTrialsPresenter::BuildContext(const trials::Trial& trial) {
    TrialWidget::Context context;
    context.Id = trial.Id;
    context.Name = Name(trial);
    context.IsUnlocked = IsUnlocked(trial);
    context.Description = context.IsUnlocked ? LocalizationHelper::GetStringWithFormatKey(TrialsStrings::Description,
                                                                                          trial.LocalizationKey)
                                             : LockedDescription(trial);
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

// Without the server's time the id does not matter: every card is set offline, as all of them
// depend on the same clock. Building 3 cards with different ids offline therefore makes 1 + 2 + 3
// = 6 such calls, with the same result each time.
void ScreenTrialsPresenter::RefreshTrialTimer(const std::string& trialId) {
    if (!KnowsServerTime()) {
        for (const auto& [id, widget] : _screen.TrialWidgets()) {
            widget->SetOffline();
        }
        return;
    }
    // The list may have been rebuilt without this trial, so a missing card is not an error.
    const Ref<TrialWidget> widget = _screen.FindWidget(trialId);
    if (!widget) {
        return;
    }
    // A trial without a timer shows zero, the same as one that has just ended.
    widget->SetTimer(_trialsService.TryGetTrialTimeSpan(trials::TrialTimerId(trialId)).value_or(TimeSpan::Zero()));
}

// A hidden screen needs nothing, because OnEnable builds the list anew.
void ScreenTrialsPresenter::OnInternetAvailabilityChanged(bool isOnline) {
    if (!_screen.Active()) {
        return;
    }
    // Rebuilding also sets each timer again. If the server's time is still unknown, the new cards
    // show as offline.
    if (isOnline) {
        _screen.RefreshList();
        return;
    }
    for (const auto& [id, widget] : _screen.TrialWidgets()) {
        widget->SetOffline();
    }
    // The cards stay in place offline, but the notice of an empty list must change, since its text
    // depends on the connection.
    _screen.RefreshEmptyNotice();
}

// Used when the screen is opened on a trial; if the service no longer holds it, no ladder appears
// and the list is shown alone.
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

// The lock is checked at the tap, not taken from the card, which may have been built before the
// district or its content changed.
void ScreenTrialsPresenter::SelectTrial(const std::string& trialId) {
    const std::optional<trials::Trial> trial = _trialsService.TryGetTrial(trialId);
    if (!trial || !IsUnlocked(*trial)) {
        return;
    }
    ShowTrialRiderSelection({.TrialId = trial->Id, .Name = Name(*trial), .NameIdentifier = trial->NameIdentifier});
}

// The order matters: a player who has not unlocked trials is told so even offline. Only with the
// server's time known can an empty list mean that no trial is running.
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
