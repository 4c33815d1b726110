/*
 * Drives the screen where a rider is chosen for one trial and a try is paid for. Present stores
 * the trial's id, fills the view and listens for connection changes; later taps read the services
 * again and redraw what depends on the chosen rider. ShowState is the one place that sets the play
 * area and records it in _state, which OnContinue and OnPlayWithAd check before they act. Both of
 * these end in StartTrialRun, which takes a ticket and enters the run. After TearDown the view
 * pointer is null, but an advert still playing keeps the presenter alive and can start its run.
 */
#include "ui/screens/trials/ScreenTrialRiderSelectionPresenter.h"

#include "ads/service/IAdService.h"
#include "core/logging/Logs.h"
#include "economy/districts/DistrictConfigs.h"
#include "economy/payments/Payment.h"
#include "economy/riders/RiderRoster.h"
#include "economy/riders/RiderService.h"
#include "engine/assets/Assets.h"
#include "gamedata/DataTags.h"
#include "net/connection/INetworkService.h"
#include "net/connection/NetworkConnectionListener.h"
#include "run/flow/IGameModeService.h"
#include "run/track/scheduling/SchedulerConfigs.h"
#include "trials/ITrialsService.h"
#include "trials/TrialScheduler.h"
#include "ui/library/UILayouts.h"
#include "ui/localization/LocalizationHelper.h"
#include "ui/screens/ScreenDialogue.h"
#include "ui/screens/trials/TrialRiderSelectionStrings.h"
#include "ui/screens/trials/TrialsStrings.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {

// Turns the facts about one rider into a single state, the first matching rule winning. An
// unlocked rider with no ticket and no advert watched gives WatchAd online and WatchAdOffline
// without a connection.
PlayButtonState ChoosePlayButtonState(const UpdatePlayButtonContext& context) {
    if (context.IsExpired) {
        return PlayButtonState::Expired;
    }
    if (!context.RiderUnlocked) {
        return PlayButtonState::Locked;
    }
    if (context.RiderSpent) {
        // Tested before the connection, so a rider whose advert is used up shows Spent both online
        // and offline.
        if (context.HasWatchedAd) {
            return PlayButtonState::Spent;
        }
        return context.IsOnline ? PlayButtonState::WatchAd : PlayButtonState::WatchAdOffline;
    }
    return PlayButtonState::Playable;
}

// The services are kept as references and must outlive the presenter, which may itself outlive the
// view while an advert plays.
ScreenTrialRiderSelectionPresenter::ScreenTrialRiderSelectionPresenter(
    ITrialRiderSelectionView& view, trials::ITrialsService& trials, run::IGameModeService& gameModes,
    economy::IRiderService& riders, ads::IAdService& ads, const net::INetworkService& network,
    const IUISpritesProvider& sprites, const economy::CharactersDataConfig& characters)
    : _view(&view),
      _trials(trials),
      _gameModes(gameModes),
      _riders(riders),
      _ads(ads),
      _network(network),
      _sprites(sprites),
      _characters(characters) {}

// Can be called again for another trial: the old widgets are cleared and the new subscription
// takes the place of the old. _starting is cleared so that a run can start again, while _adRunning
// is left to the callbacks of the advert that set it.
void ScreenTrialRiderSelectionPresenter::Present(std::string trialId, std::string nameIdentifier) {
    _trialId = std::move(trialId);
    _nameIdentifier = std::move(nameIdentifier);
    _starting = false;
    _view->ClearRiderWidgets();
    // Read before any widget is made, because WidgetContext marks a rider as selected by comparing
    // it with _selectedRider.
    _selectedRider = _trials.GetSelectedRider(_trialId);

    const std::optional<trials::Trial> trial = _trials.TryGetTrial(_trialId);
    if (trial) {
        _view->SetTrialName(Title(*trial));
        // The trial's own banner; the one that the sprites give its type when its set-up names none.
        const AssetRef& banner =
            trial->Banner ? trial->Banner : _sprites.GetTrialSpriteReferences(trial->TypeTag).Banner;
        // An empty reference gives a null banner instead of a sprite lookup.
        _view->SetBanner(banner ? _sprites.GetSprite(banner) : nullptr);
        for (const DataTag rider : trial->GetRiderIds()) {
            _view->CreateRiderWidget(WidgetContext(rider));
        }
    }
    UpdatePlayButtonState();
    RefreshTimer();
    UpdateTriesLeft();
    if (trial) {
        _trials.MarkTrialAsSeen(_trialId);
    }
    UpdateWidgets();
    ShowSelectedRider();
    // The flag passed in is ignored, since both calls ask the network service themselves. The
    // callback holds a plain pointer to this presenter, so the subscription must end no later than
    // the presenter does.
    _connection = PerGame<net::NetworkConnectionListener>().InternetAvailabilityChanged.Subscribe([this](bool) {
        UpdatePlayButtonState();
        RefreshTimer();
    });
}

// The null view is the sign that the screen has gone. Methods that an advert can still reach test
// for it before they draw.
void ScreenTrialRiderSelectionPresenter::TearDown() {
    _connection.Reset();
    _view = nullptr;
}

std::string ScreenTrialRiderSelectionPresenter::Title(const trials::Trial& trial) {
    return TrialsStrings::TrialTitle(trial.LocalizationKey);
}

// Describes a rider from the current services and _selectedRider, both for a new widget and for a
// later update. The tap action holds a plain pointer, so a widget must not call it once the
// presenter is destroyed.
TrialRiderSelectionWidget::WidgetContext ScreenTrialRiderSelectionPresenter::WidgetContext(DataTag rider) {
    return {.Id = rider,
            .Name = _riders.GetRiderName(rider),
            .Unlocked = _riders.IsRiderUnlocked(rider),
            .Selected = rider == _selectedRider,
            .Spent = _trials.GetTickets(_trialId, rider) == 0,
            .RiderIcon = _sprites.GetSprite(_sprites.GetRiderSpriteReferences(rider).Icon),
            .SelectRiderAction = [this](DataTag tapped) { OnRiderSelected(tapped); },
            .HasWatchedAd = _trials.HasWatchedAdForRider(_trialId, rider)};
}

bool ScreenTrialRiderSelectionPresenter::HasTrustedTime() const {
    return _network.IsOnline() && _network.HasServerTime();
}

// A missing timer and one that has run past its end both become zero: 5 seconds over gives zero,
// not minus 5. Callers can therefore test for the end with a plain comparison to zero.
TimeSpan ScreenTrialRiderSelectionPresenter::TimeLeft() const {
    const std::optional<TimeSpan> left = _trials.TryGetTrialTimeSpan(trials::TrialTimerId(_trialId));
    return left && *left > TimeSpan::Zero() ? *left : TimeSpan::Zero();
}

// Works everything out afresh from the services, so it can be called after any change to tickets,
// locks, connection or chosen rider.
void ScreenTrialRiderSelectionPresenter::UpdatePlayButtonState() {
    if (!_view) {
        return;
    }
    // The rider shown, whose ticket Play would take; the service forgets its choice when the trials are rebuilt.
    const DataTag rider = _selectedRider;
    const UpdatePlayButtonContext context{
        .RiderUnlocked = _riders.IsRiderUnlocked(rider),
        .RiderSpent = _trials.GetTickets(_trialId, rider) == 0,
        .HasWatchedAd = _trials.HasWatchedAdForRider(_trialId, rider),
        .IsOnline = _network.IsOnline(),
        // Offline a stored trial never counts as ended: its end cannot be told without the server's time.
        .IsExpired = HasTrustedTime() && TimeLeft() == TimeSpan::Zero(),
        .UnlockRiderRequirementDescription = _riders.GetLocalizedUnlockedMessageForRider(rider)};
    // The requirement is passed on as a view of the context's string, which lives only until this
    // function returns.
    ShowState(ChoosePlayButtonState(context), context.UnlockRiderRequirementDescription);
}

// Does not test the view, so callers must have done so. The two flags are applied on every change
// of state, so a redraw cannot bring a button back while a run is starting.
void ScreenTrialRiderSelectionPresenter::ShowState(PlayButtonState state, std::string_view unlockRequirement) {
    _state = state;
    _view->ShowPlayState(state, unlockRequirement);
    _view->SetPlayInteractable(!_starting);
    _view->SetAdInteractable(!_starting && !_adRunning);
}

// Without trusted time the countdown gives way to the offline display and the play area stays as
// it was.
void ScreenTrialRiderSelectionPresenter::RefreshTimer() {
    if (!_view) {
        return;
    }
    if (!HasTrustedTime()) {
        _view->SetOffline();
        return;
    }
    const TimeSpan left = TimeLeft();
    _view->SetTimer(left);
    // The end can come while the screen is open and nothing is tapped, so the play area is
    // switched here too.
    if (left == TimeSpan::Zero()) {
        ShowState(PlayButtonState::Expired);
    }
}

// If the service no longer holds the trial, the number last shown stays.
void ScreenTrialRiderSelectionPresenter::UpdateTriesLeft() {
    if (_view && _trials.TryGetTrial(_trialId)) {
        _view->SetTriesLeft(_trials.GetTickets(_trialId, _selectedRider));
    }
}

// Updates the widgets made by Present instead of building them again. Only the flags that can
// change are sent; name and icon stay as created.
void ScreenTrialRiderSelectionPresenter::UpdateWidgets() {
    if (!_view) {
        return;
    }
    const std::optional<trials::Trial> trial = _trials.TryGetTrial(_trialId);
    if (!trial) {
        return;
    }
    for (const DataTag rider : trial->GetRiderIds()) {
        const TrialRiderSelectionWidget::WidgetContext context = WidgetContext(rider);
        _view->UpdateRiderWidget(rider, context.Selected, context.Unlocked, context.Spent, context.HasWatchedAd);
    }
}

void ScreenTrialRiderSelectionPresenter::ShowSelectedRider() {
    if (!_view) {
        return;
    }
    // A rider without character data leaves the previous character on show.
    if (const economy::CharacterMetaInfo* meta = _characters.GetCharacterMetaByTag(_selectedRider)) {
        _view->ShowRider(meta->Config);
    }
}

void ScreenTrialRiderSelectionPresenter::OnRiderSelected(DataTag rider) {
    const std::optional<trials::Trial> trial = _trials.TryGetTrial(_trialId);
    // The rider shown may be the trials' fallback, which they keep no choice of.
    if (!trial || _starting || rider == _selectedRider || trial->SelectedRider == rider) {
        return;
    }
    // Set before the redraws below, as each of them reads it. Moving from a rider with 2 tickets
    // to an unlocked one with 0, online in a running trial with no advert watched, turns Playable
    // into WatchAd and the tries from 2 to 0.
    _selectedRider = rider;
    _trials.SetTrialSelectedRider(_trialId, rider);
    UpdatePlayButtonState();
    UpdateTriesLeft();
    UpdateWidgets();
    ShowSelectedRider();
}

// Acts on the state last shown, but asks again whether the rider is unlocked. If the payment is
// refused, _starting stays false and Continue can be tapped again.
void ScreenTrialRiderSelectionPresenter::OnContinue() {
    const std::optional<trials::Trial> trial = _trials.TryGetTrial(_trialId);
    // One tap, one ticket: the wipe that leads to the run takes a while, and Continue stays on screen beneath it.
    if (!trial || _starting || _state != PlayButtonState::Playable || !_riders.IsRiderUnlocked(_selectedRider)) {
        return;
    }
    StartTrialRun(*trial, _selectedRider);
}

bool ScreenTrialRiderSelectionPresenter::StartTrialRun(const trials::Trial& trial, DataTag rider) {
    // The run is that of the rider whose ticket paid for it, even if the trials were rebuilt meanwhile. The ticket is
    // taken only once the run's content has loaded and its track is built, so that a run that cannot start costs
    // nothing, however often Play is tapped.
    auto intent = std::make_shared<std::optional<run::GameIntent>>();
    // Prepare refers to the caller's trial, so the payment must not be kept beyond this call. The
    // prepared run travels from Prepare to Give through the shared intent.
    const economy::Payment payment{
        .Refused = "The trial " + trial.Id + " is not started",
        .Prices = {_trials.TicketPrice(trial.Id, rider)},
        .Grants = {{.Name = "the run",
                    .Prepare = [this, &trial, rider, intent]() -> std::optional<std::string> {
                        // A failure to load or build becomes the text of a refusal, so no
                        // exception of this kind leaves Prepare and the ticket stays.
                        try {
                            Assets& assets = PerGame<Assets>();
                            intent->emplace(_gameModes.PrepareFiniteGameMode(
                                {.Rider = rider,
                                 .District = assets.Load<economy::ThemeStackConfig>(trial.Theme.Address),
                                 .Chunkset =
                                     assets.Load<run::SchedulerChunksetSequentialConfig>(trial.Chunkset.Address),
                                 .TrialId = trial.Id,
                                 .TrialNameIdentifier = trial.NameIdentifier}));
                        } catch (const std::exception& error) {
                            return std::string("its run cannot be made: ") + error.what();
                        }
                        return std::nullopt;
                    },
                    .Give =
                        [this, intent] {
                            // Set before the redraw, because ShowState reads it to disable both
                            // buttons. After the last ticket the area may turn to WatchAd, and its
                            // button must not respond. A refused payment never gets here, so the
                            // buttons stay usable.
                            _starting = true;
                            // What stays on screen under the wipe tells the truth: the ticket is gone, and a second
                            // tap does nothing.
                            UpdatePlayButtonState();
                            UpdateTriesLeft();
                            UpdateWidgets();
                            // Prepare reports success only after filling the intent, so there is a
                            // value to move out here. It is moved, so Give can run only once for
                            // each payment.
                            _gameModes.EnterPreparedGameMode(std::move(**intent));
                        }}},
        // The trials write the profile as they take the ticket.
        .Save = [] {},
    };
    return economy::Pay(payment, Logs::Game()) == economy::PaymentOutcome::Paid;
}

// The rider is copied at the tap, so choosing another one during the video does not change who
// gets the ticket.
void ScreenTrialRiderSelectionPresenter::OnPlayWithAd() {
    const DataTag rider = _selectedRider;
    // _state only tells what was last drawn, so the lock, the advert and the tickets are asked of
    // the services again.
    if (_starting || _adRunning || _state != PlayButtonState::WatchAd || !_trials.TryGetTrial(_trialId) ||
        !_riders.IsRiderUnlocked(rider) || _trials.HasWatchedAdForRider(_trialId, rider) ||
        _trials.GetTickets(_trialId, rider) != 0) {
        return;
    }
    _adRunning = true;
    if (_view) {
        _view->SetAdInteractable(false);
    }
    // Keeps the presenter alive until the callbacks are released, even if the screen closes first.
    // This throws if the presenter is not owned by a shared pointer.
    const std::shared_ptr<ScreenTrialRiderSelectionPresenter> self = shared_from_this();
    // Serves both failure and cancelling: no ticket is added, and a screen still open has its
    // button offered again.
    const auto ended = [self] {
        self->_adRunning = false;
        if (self->_view) {
            self->UpdatePlayButtonState();
        }
    };
    _ads.RequestRewardedVideoAd({
        .RequestedFromScreen = std::string(TrialRiderSelectionStrings::AdScreenName),
        .Placement = _ads.Placements().PlayTrialAdPlacement + _nameIdentifier,
        .OnSuccess =
            [self, trialId = _trialId, rider] {
                self->_adRunning = false;
                trials::ITrialsService& trials = self->_trials;
                // The ticket is added first, because StartTrialRun pays with it like any other.
                // The id and rider are those of the tap, even if the screen has since been
                // presented for another trial.
                trials.AddTicketForAdvert(trialId, rider);
                const std::optional<trials::Trial> trial = trials.TryGetTrial(trialId);
                // When a run is already starting or this one cannot be made, the added ticket is
                // not spent, and the redraw lets a screen still open offer it.
                if (!trial || self->_starting || !self->StartTrialRun(*trial, rider)) {
                    self->UpdatePlayButtonState();
                }
            },
        .OnFailure = ended,
        .OnCancel = ended,
        .LoadingLayout = DataTags::Layouts::MainMenu,
        .LoadingScreen = DataTags::Screens::Spinner,
    });
}

// Only explains why no advert can be played. The play area changes by itself when the connection
// listener reports a change.
void ScreenTrialRiderSelectionPresenter::OnOfflineAd() {
    if (_view) {
        auto dialogue = std::make_shared<ScreenDialogue::Context>();
        dialogue->DialogueType = ScreenDialogue::DialogueType::Ok;
        dialogue->TitleLocalizedKey = TrialRiderSelectionStrings::OfflineHeader;
        dialogue->BodyLocalizedKey = TrialRiderSelectionStrings::OfflineBody;
        UILayouts::Get(DataTags::Layouts::MainMenu).Show(DataTags::Screens::OfflinePopup, std::move(dialogue));
    }
}

// Reads the trial again, so the ladder gets the progress held now and not that of when the screen
// opened.
void ScreenTrialRiderSelectionPresenter::OnRewards() {
    const std::optional<trials::Trial> trial = _trials.TryGetTrial(_trialId);
    if (!_view || !trial) {
        return;
    }
    const TrialSpriteReferences pictures = _sprites.GetTrialSpriteReferences(trial->TypeTag);
    _view->ShowLadder({.TrialId = trial->Id,
                       .Name = Title(*trial),
                       .Score = trial->Progress,
                       .PreviousScore = trial->PreviousProgress,
                       .BackgroundColor = trial->BackgroundColor,
                       .GradientColor = trial->GradientColor,
                       .BannerSprite = _sprites.GetSprite(pictures.Banner),
                       .BackgroundSprite = _sprites.GetSprite(pictures.Background)});
}

// Closes the screen only; an advert in progress is not stopped, and its success still leads to the
// run.
void ScreenTrialRiderSelectionPresenter::OnCancel() {
    if (_view) {
        _view->Close();
    }
}

} // namespace kestrel::ui
