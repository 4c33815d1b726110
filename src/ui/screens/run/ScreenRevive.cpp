/*
 * Turns a death that can be undone into an offer, and the player's answer into a resumed or ended
 * run. The system stores the run on a revivable DeathEvent and shows the screen with a context of
 * three callbacks into itself. The screen decides which callback is reached: after a key payment,
 * after an advert, or on a refusal. Each callback then answers through the shared queues with a
 * timeline and one ReviveEvent. ApplyContext has to bring the context before a button can do
 * anything, and ActivateButtons closes the offer once an answer is under way.
 */
#include "ui/screens/run/ScreenRevive.h"

#include "ads/service/IAdService.h"
#include "core/ecs/EcsWorlds.h"
#include "core/ecs/SystemPhases.h"
#include "core/logging/Logs.h"
#include "economy/payments/Payment.h"
#include "gamedata/DataTags.h"
#include "net/connection/INetworkService.h"
#include "profile/ProfileService.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/RunEvents.h"
#include "run/score/ScoreComponents.h"
#include "run/timeline/TimelineEvents.h"
#include "ui/library/UISystem.h"
#include "ui/screens/ScreenDialogue.h"
#include "ui/screens/home/ScreenMainTop.h"
#include "ui/screens/run/RiderLadderHelper.h"

namespace kestrel::run {
namespace {

ui::UILayoutCommands InRunLayout() {
    return ui::UILayouts::Get(DataTags::Layouts::InRun);
}

ui::UILayoutCommands MenuLayout() {
    return ui::UILayouts::Get(DataTags::Layouts::MainMenu);
}

// Looks for an entity that has both the instance and the active mark, so a screen that is loaded
// but not active is not found. Callers test the result before they use it, since a fallback stands
// in when there is no match.
template <class Screen>
Ref<Screen> ShownScreen(EcsWorld& uiWorld) {
    using Instance = ui::UIScreenInstance<Screen>;
    return uiWorld.GetOrFallback<Instance>(uiWorld.FirstEntityWithComponent<Instance, ui::UIScreenActive>()).Screen;
}

} // namespace

// Members are initialised in the order of their declaration, where _reviveConfig comes before
// _reviveHelper. Declared the other way round, the pointer would already be moved from when it is
// dereferenced.
ScreenRevive::ScreenRevive(SharedData& sharedData, EcsWorlds& worlds, std::shared_ptr<ReviveConfig> reviveConfig,
                           ads::IAdService& adService, LadderCollection& ladders, net::INetworkService& networkService,
                           IGameModeService& gameModeService, profile::IProfileService& profileService)
    : _sharedData(sharedData),
      _worlds(worlds),
      _reviveConfig(*reviveConfig),
      _adService(adService),
      _ladders(ladders),
      _profileService(profileService),
      _reviveHelper(std::in_place, networkService, adService, std::move(reviveConfig), sharedData, gameModeService) {}

void ScreenRevive::ApplyContext(const ui::UIActivationContext& context) {
    // A context of another type leaves the earlier context and its listeners as they are.
    const auto* revive = dynamic_cast<const ReviveActivationContext*>(&context);
    if (!revive) {
        return;
    }
    _context = *revive;
    // The screen can be shown for several deaths. Without this, each showing would add another set
    // of listeners, and one click could pay twice.
    _listeners.clear();
    _listeners.push_back(_tapToContinue->Touched.Subscribe([this] { Decline(); }));
    _listeners.push_back(_reviveWithAdsButton->Clicked.Subscribe([this] { RequestAd(); }));
    _listeners.push_back(_reviveWithKeysButton->Clicked.Subscribe([this] { PayWithKeys(); }));
    _sharedData->TimelineEvents.Push(AddTimelineAnimatorEvent{_animatorTag, _animator});
}

void ScreenRevive::OnEnable() {
    using State = ui::UIButtonState::State;
    _root->SetActive(true);
    // Holding exactly the price is enough. With a price of 3 and 2 keys the button gets the error
    // look but is still clickable, and the click leads to the NotEnoughKeys animation.
    _buttonState->ChageState(AvailableKeys() < _reviveConfig->Price ? State::ActiveError : State::Active);
    _keysCost->SetText(ToText(_reviveConfig->Price));
    ShowOffer();
    _highScoreWidget->SetScore(_sharedData->Run.Score, _sharedData->Run.Multiplier,
                               RiderLadderHelper::GetNextHighScoreStep(*_sharedData, *_ladders));
    _hasSetCurrencyBar = false;
}

void ScreenRevive::Update() {
    if (_hasSetCurrencyBar) {
        return;
    }
    // The system shows the top bar after this screen, so it may not be active yet. The flag then
    // stays false and the next Update tries again.
    if (const auto top = ShownScreen<ui::ScreenMainTop>(_worlds->ByName(EcsConstants::UIWorldName))) {
        const auto& currencies = _sharedData->Profile->CurrencyProfile();
        // Counts the keys of this run too, so the bar shows the same number that OnEnable compares
        // with the price.
        top->CurrencyBarWidget()->UpdateCurrency(DataTags::Currencies::Key, AvailableKeys());
        top->CurrencyBarWidget()->UpdateCurrency(DataTags::Currencies::Coin,
                                                 SaturatingSum(currencies.Coins(), currencies.IncompleteRunCoins()));
        _hasSetCurrencyBar = true;
    }
}

// Hides the root but not the screen itself, which stays active for the countdown until `onResume`
// hides it. The next OnEnable shows the root again.
void ScreenRevive::Resume(std::function<void()> onResume) {
    _countDownWidget->Resume(std::move(onResume));
    _root->SetActive(false);
}

void ScreenRevive::Decline() {
    // ActivateButtons also sets this flag, so a tap is ignored after a refusal, during an advert
    // request or once keys have paid.
    if (!_tapToContinue->Enabled() || !_context.OnCancel) {
        return;
    }
    ActivateButtons(false);
    _context.OnCancel();
}

// Wallet and run together: 2 and 1 cover a price of 3. The sum stops at its limit instead of
// overflowing.
int ScreenRevive::AvailableKeys() const {
    const auto& currencies = _sharedData->Profile->CurrencyProfile();
    return SaturatingSum(currencies.Keys(), currencies.IncompleteRunKeys());
}

// Points into the component itself, so that a payment lowers the live count and not a copy.
Count* ScreenRevive::RunKeys() const {
    EcsWorld& run = _worlds->Default();
    for (const Entity entity : run.Filter<RunStatsComponent>()) {
        return &run.Get<RunStatsComponent>(entity).Keys;
    }
    return nullptr;
}

// With a price of 5, 3 keys in the wallet and 4 from the run, the wallet gives 3, the run gives 2,
// and the run keeps 2.
void ScreenRevive::PayWithKeys() {
    auto& profile = *_sharedData->Profile;
    // The wallet pays first; the keys picked up in this run pay the rest as the run's own, so that the run credits
    // only what is left of them, at its end or at the next start after a kill.
    const economy::Balance runKeys{
        .Held = [this] { return RunKeys(); },
        .Spent =
            [this](Count) {
                // Carries the lowered live count into the run data and from there into the
                // profile, so that the save does not hold keys already spent. RunKeys is not
                // tested for null here, as this relies on keys having just been taken from that
                // count.
                RunData& run = _sharedData->Run;
                run.Keys = *RunKeys();
                _sharedData->Profile->ProgressionProfile().UpdateFromRun(run, false);
            },
    };
    const economy::Payment payment{
        .Refused = "The revive with keys is not given",
        .Prices = {{.Name = fmt::format("{} keys", _reviveConfig->Price),
                    .Amount = Cost::Of(_reviveConfig->Price),
                    .From = {economy::WalletBalance(profile.ShopProfile(), DataTags::Currencies::Key,
                                                    [&profile](Count) {
                                                        profile.CurrencyProfile().IsDirty = true;
                                                        profile.CurrencyProfile().OnCurrencyUpdatedEvent.Raise();
                                                    }),
                             runKeys}}},
        .Grants = {{.Name = "revive",
                    .Prepare = [this]() -> std::optional<std::string> {
                        // Returns the reason against the revive, or nothing when it can be given.
                        // The helper is asked again because its answer in ShowOffer may be
                        // outdated by the time of the click.
                        if (!_context.OnReviveWithKeys) {
                            return "no run waits for it";
                        }
                        if (!_reviveHelper->CanReviveWithKeys()) {
                            return "this run has no revive with keys left";
                        }
                        return std::nullopt;
                    },
                    .Give =
                        [this] {
                            ActivateButtons(false);
                            // Called through a copy, so that the function stays alive even if the
                            // context is replaced while it runs.
                            const std::function<void()> revive = _context.OnReviveWithKeys;
                            revive();
                        }}},
        .Save = [this] { _profileService->WriteIfDirty(); },
    };
    // The offer stays open after a failed payment, since only Give switches the buttons off. The
    // player can still choose the advert or decline.
    if (economy::Pay(payment, Logs::Game()) == economy::PaymentOutcome::NotHeld) {
        _animator->SetTrigger("NotEnoughKeys");
    }
}

// The buttons go off before the request, so that no second answer can be given while the advert
// loads or plays. Cancelling the advert counts as declining the offer.
void ScreenRevive::RequestAd() {
    ActivateButtons(false);
    _adService->RequestRewardedVideoAd({
        .RequestedFromScreen = "screen_revive",
        .Placement = _adService->Placements().ReviveAdPlacement,
        .OnSuccess = _context.OnReviveWithAd,
        .OnFailure =
            [screen = Ref<ScreenRevive>(this)] {
                // The advert can fail after the screen has gone, so the reference is tested first.
                if (screen) {
                    screen->OnError();
                }
            },
        .OnCancel = _context.OnCancel,
        .LoadingLayout = DataTags::Layouts::InRun,
        .LoadingScreen = DataTags::Screens::Spinner,
    });
}

// A failed advert does not end the run: the offer returns under the popup, with its buttons chosen
// anew.
void ScreenRevive::OnError() {
    const auto dialogue = std::make_shared<ui::ScreenDialogue::Context>();
    dialogue->DialogueType = ui::ScreenDialogue::DialogueType::Ok;
    dialogue->TitleLocalizedKey = _reviveWithAdFailedTitle;
    dialogue->BodyLocalizedKey = _reviveWithAdFailedBody;
    InRunLayout().Show(DataTags::Screens::Popup, dialogue);
    ShowOffer();
}

// A kind of revive that is not available is hidden, not just disabled. In the pattern, which has
// no helper, value() would throw.
void ScreenRevive::ShowOffer() {
    _reviveWithAdsButton->Object().SetActive(_reviveHelper.value().CanReviveWithAd());
    _reviveWithKeysButton->Object().SetActive(_reviveHelper.value().CanReviveWithKeys());
    ActivateButtons(true);
}

void ScreenRevive::ActivateButtons(bool active) {
    _reviveWithAdsButton->Interactable = active;
    _reviveWithKeysButton->Interactable = active;
    _tapToContinue->SetEnabled(active);
}

void ScreenReviveSystem::Run(EcsSystems&) {
    const auto death = _shared->Events.Last<DeathEvent>();
    if (!death || !death->IsRevivable()) {
        return;
    }
    // The run's keys are stored before they can be spent.
    _shared->Profile->ProgressionProfile().UpdateFromRun(_shared->Run, false);
    // On the worker: waiting for the disk can take longer than a frame, and the crash is being played.
    _profileService.WriteAsync({}).Forget();

    // The callbacks hold a plain pointer to this system, so it must outlive every use of the
    // context.
    const auto context = std::make_shared<ScreenRevive::ReviveActivationContext>();
    context->OnCancel = [this] { OnGameOverListener(); };
    context->OnReviveWithKeys = [this] { OnReviveWithKeysListener(); };
    context->OnReviveWithAd = [this] { OnReviveWithAdListener(); };
    InRunLayout().Show(DataTags::Screens::Revive, context);
    MenuLayout().Show(DataTags::Screens::MainTop);
}

// Both prompts are removed without asking which one is playing, and only then is the timeline of
// the answer queued.
void ScreenReviveSystem::SetTimelines(DataTag tag) {
    _shared->TimelineEvents.Push(DestroyTimelineEvent{DataTags::Timelines::RevivePrompt});
    _shared->TimelineEvents.Push(DestroyTimelineEvent{DataTags::Timelines::ReviveWaterPrompt});
    _shared->TimelineEvents.Push(TimelineEvent{.Tag = tag});
}

// The last field of the event tells a revive with keys from one with an advert; the first is false
// only when the run ends.
void ScreenReviveSystem::OnReviveWithKeysListener() {
    ++_shared->Run.RevivedWithKeysTimes;
    SetTimelines(DataTags::Timelines::ReviveToRun);
    MenuLayout().Hide(DataTags::Screens::MainTop);
    _shared->Events.Push(ReviveEvent{true, _config->Price, true});
}

// The ReviveEvent is pushed at once, but the time stays paused until the countdown calls the
// system's own Resume.
void ScreenReviveSystem::OnReviveWithAdListener() {
    ++_shared->Run.RevivedWithAdsTimes;
    SetTimelines(DataTags::Timelines::ReviveToRunForAds);
    MenuLayout().Hide(DataTags::Screens::MainTop);
    if (const auto screen = ShownScreen<ScreenRevive>(*_uiWorld)) {
        screen->Resume([this] { Resume(); });
    }
    _shared->Events.Push(ReviveEvent{true, _config->Price, false});
}

void ScreenReviveSystem::Resume() {
    _shared->Time.Paused = false;
    InRunLayout().Hide(DataTags::Screens::Revive);
}

// Reached by a refusal, by a cancelled advert, and through CannotShow when the offer cannot be
// shown.
void ScreenReviveSystem::OnGameOverListener() {
    World().FirstComponentOrThrow<EventComponent<ui::UIScreenEvent>>().Push({DataTags::Screens::RunOver, true, true});
    _shared->TimelineEvents.Push(TimelineEvent{.Tag = DataTags::Timelines::ReviveToEndRun});
    _shared->Events.Push(ReviveEvent{false, _config->Price, false});
}

} // namespace kestrel::run
