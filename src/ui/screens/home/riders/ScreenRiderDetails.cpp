/*
 * Shows one rider as an animated preview with its upgrade panel, a select button and a way to the
 * boards. A context starts `PrepareRiderDetails`, which loads the model, fills the panel and waits
 * for the greeting; until that ends the screen is active but invisible and `_ready` is false.
 * Disabling cancels the preparation and resets the state, which lets the next context in.
 * Selecting a rider enters the game mode again and restores the former rider on failure, while an
 * upgrade blocks further ones until its timeline calls back.
 */
#include "ui/screens/home/riders/ScreenRiderDetails.h"

#include "core/logging/Logs.h"
#include "economy/boards/BoardService.h"
#include "economy/riders/RiderRoster.h"
#include "economy/riders/RiderService.h"
#include "economy/upgrades/UpgradeService.h"
#include "engine/canvas/graphics/Panel.h"
#include "run/analytics/AnalyticsComponents.h"
#include "run/character/CharacterConfigs.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/SharedData.h"
#include "ui/localization/Localization.h"
#include "ui/screens/home/boards/BoardSelectionContexts.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {
namespace {

namespace Screens = DataTags::Screens;
// The model's animator must reach a state of this name after the trigger below, or the screen logs
// an error and closes.
constexpr std::string_view GreetStateName = "def_Rider_Stand_Greet";
constexpr AnimatorId RiderDetailsTrigger = "RiderDetails";
constexpr AnimatorId NewBoardTrigger = "NewBoard";
// `EnterGameMode` leaves these screens standing while it hides the rest, and shows them again in
// this order when the entry has ended.
const int HomeScreens[] = {Screens::MainNavigation, Screens::MainTop, Screens::Main};
/// How long the boards must have stood over this screen, their entrance played, before the rider stops being drawn.
constexpr float CoverSeconds = 0.4f;

} // namespace

// The references are kept as pointers, so all these services must outlive the screen.
ScreenRiderDetails::ScreenRiderDetails(run::SharedData& sharedData, const economy::CharactersDataConfig& characters,
                                       PerksCollection perks, EcsWorld& ecsWorld, economy::IBoardService& boardService,
                                       run::IGameModeService& gameModeService, economy::IUpgradeService& upgradeService,
                                       economy::IRiderService& riderService, const IUISpritesProvider& spritesProvider)
    : _sharedData(&sharedData),
      _characters(&characters),
      _perks(std::move(perks)),
      _ecsWorld(&ecsWorld),
      _boardService(&boardService),
      _gameModeService(&gameModeService),
      _upgradeService(&upgradeService),
      _riderService(&riderService),
      _spritesProvider(&spritesProvider) {}

void ScreenRiderDetails::Awake() {
    _upgradePanelWidget->OnUpgradeEvent().Add([this] { OnRiderUpgrade(); });
    _upgradePanelWidget->Init({.Profile = _sharedData->Profile.get(),
                               .Upgrades = _upgradeService,
                               .Sprites = _spritesProvider,
                               .Perks = _perks},
                              {.Title = Localization::GetString("ui.multiplier.title_rider"),
                               .Description = Localization::GetString("ui.multiplier.description_rider"),
                               .UpgradeElement = Localization::GetString("ui.multiplier.upgradeText"),
                               // The panel stands at the foot of the screen, so its tooltips open above it.
                               .Side = AttachSide::Bottom},
                              AttachSide::Bottom, [this] { return IsAnimating(); });
    // The screen starts out invisible; `PrepareRiderDetails` reveals it once the model is posed.
    SetVisible(false);
}

void ScreenRiderDetails::ApplyContext(const UIActivationContext& context) {
    const auto* details = dynamic_cast<const ScreenRiderDetailContext*>(&context);
    // A tag that is still set means that a rider is already being shown or prepared, and a second
    // context is ignored until `OnDisable` clears it.
    if (!details || _riderDataTag != DataTag::None) {
        return;
    }
    _sharedData->Events.Push(run::UIScreenShownEvent{Screens::RiderDetail});
    _riderDataTag = details->RiderDataTag;
    _preparation.emplace();
    PrepareRiderDetails(*details, _preparation->Token()).Forget();
}

// The context is taken by value, because the coroutine goes on after `ApplyContext` has returned
// and its reference may be gone.
Task<> ScreenRiderDetails::PrepareRiderDetails(ScreenRiderDetailContext context, CancellationToken token) {
    const DataTag rider = context.RiderDataTag;
    const bool unlocked = _riderService->IsRiderUnlocked(rider);
    // Seen before the layout shows the screen, so that the refresh which that showing brings takes its marks away.
    if (unlocked && !_riderService->WasRiderSeen(rider)) {
        _riderService->SetRiderSeen(rider, true);
    }
    // The context comes before the layout shows the screen; a failure must hide it after that.
    co_await Yield(token).Done();
    // The token is checked after each wait: `OnDisable` may have run meanwhile, and the lines that
    // follow would then write to a screen that has been reset.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    _lockedString = context.LockedMessage;
    // This must come before `UpdateBoardIcon`, which does nothing while the button's own object is
    // inactive.
    _boardSelectionButton->Object().SetActive(unlocked && _boardService->IsBoardFeatureEnabled() &&
                                              OwnLayout().Contains(Screens::BoardSelection));
    const economy::CharacterMetaInfo* meta = _characters->GetCharacterMetaByTag(rider);
    if (!meta) {
        Fail(Format("Unable to find character config for tag: {0}", rider));
        co_return;
    }
    UpdateBoardIcon(_boardService->GetPlayerSelectedBoardData().DataTag);
    UpdateBreadcrumbOnBoardSelectionButton();
    SetVisible(false);

    const Task<> load = _preview->LoadAndDisplay(meta->Config, _ecsWorld);
    co_await load.Done();
    // A cancelled load ends quietly; only a real fault is logged and closes the screen.
    if (token.IsCancellationRequested() || load.IsCanceled()) {
        co_return;
    }
    if (load.IsFaulted()) {
        Fail(Format("Could not show the rider {0}: {1}", rider, ExceptionMessage(load.Error())));
        co_return;
    }
    // The panel reads `_riderDataTag` and `_lockedString`, both set by now, so it is complete
    // before the screen can be seen.
    RefreshEntireUpgradePanel();
    _blobLocked->SetActive(!unlocked);
    _blobUnlocked->SetActive(unlocked);
    _select->Object().SetActive(unlocked);
    UpdateSelectButton();
    // The trigger is fired before the wait below, which looks for the state that it should lead
    // to.
    _preview->Animate([](engine::Animator& animator) { animator.SetTrigger(RiderDetailsTrigger); });
    if (context.ShowNewBoardTooltip && _newBoardAnimation) {
        _newBoardAnimation->SetTrigger(NewBoardTrigger);
    }

    // The model greets once it is posed; a model that never does would leave an invisible screen over home.
    const Task<bool> greeting = _preview->AwaitModelState(std::string(GreetStateName), _greetTimeout, token);
    co_await greeting.Done();
    if (token.IsCancellationRequested()) {
        co_return;
    }
    // False means that the state was not reached within `_greetTimeout`.
    if (!greeting.Result()) {
        Fail(Format("The rider {0} never reached the state {1}", rider, GreetStateName));
        co_return;
    }
    SetVisible(true);
    // From here on taps on select and upgrade count; nothing suspends between showing the screen
    // and setting this.
    _ready = true;
}

// Each caller returns straight after this, since hiding the screen ends the showing that it was
// preparing.
void ScreenRiderDetails::Fail(std::string_view message) {
    Logs::UI().Error(message);
    OwnLayout().Hide(Tag);
}

void ScreenRiderDetails::SetVisible(bool visible) {
    // Transparency is used instead of deactivating the object, which would run `OnDisable` and
    // cancel the preparation.
    _canvasGroup->Alpha = visible ? 1 : 0;
    // Invisible, it must not take the touches meant for home.
    _canvasGroup->Interactable = visible;
    _canvasGroup->BlocksTouches = visible;
}

void ScreenRiderDetails::OnEnable() {
    _closeClick = _close->Clicked.Subscribe([this] { OnClose(); });
    _selectClick = _select->Clicked.Subscribe([this] { OnSelectCharacter(); });
    _boardClick = _boardSelectionButton->Clicked.Subscribe([this] {
        // The feature is asked for again at the tap, as it may have changed since the button was
        // shown.
        if (_boardService->IsBoardFeatureEnabled()) {
            ShowBoardSelectionScreen();
        }
    });
    _preview->Init(_previewImage);
}

// Undoes `OnEnable` and whatever the showing has begun. The preparation is cancelled before the
// preview is torn down, so that it does not go on to use a preview that is gone. `_selecting` is
// left alone: `EnterGameMode` hides this screen while it is still running, and clears the flag
// itself.
void ScreenRiderDetails::OnDisable() {
    if (_preparation) {
        _preparation->Cancel();
        _preparation.reset();
    }
    // A stopped timeline may not reach its callback, which is why `_playingBoardAnimation` is also
    // cleared below.
    _upgradeTimelinePlayer->Stop();
    Uncover();
    _preview->Teardown();
    _closeClick = {};
    _selectClick = {};
    _boardClick = {};
    // Clearing the tag is what lets `ApplyContext` accept the next rider.
    _riderDataTag = DataTag::None;
    _playingBoardAnimation = false;
    _ready = false;
    SetVisible(false);
}

void ScreenRiderDetails::OnDrag(const PointerEvent& event) {
    // The sign is turned: a drag of 10 to the right gives the preview a velocity of -10.
    _preview->ApplyHorizontalVelocity(-event.Delta.x);
}

void ScreenRiderDetails::ShowBoardSelectionScreen() {
    auto context = std::make_shared<BoardSelectionActivationContext>();
    context->CurrentEquipedBoard = _boardService->GetPlayerSelectedBoardData().DataTag;
    context->OnEquipeBoard = [this](DataTag board) { EquipedBoard(board); };
    context->OnCloseBoardSelection = [this] { CloseBoardSelection(); };
    OwnLayout().Show(Screens::BoardSelection, std::move(context));
    // The raised number is this covering's ticket. If `_covering` was 3, the loop runs with 4;
    // `Uncover` makes it 5, and the loop ends at its next check.
    RestPreviewWhileCovered(++_covering).Forget();
}

Task<> ScreenRiderDetails::RestPreviewWhileCovered(int covering) {
    // The boards' backdrop hides this screen whole; a rider drawn beneath it each frame would cost the window its pace.
    const UILayoutCommands layout = OwnLayout();
    float coveredFor = 0;
    while (covering == _covering) {
        // Unscaled time keeps the count independent of the game's time scale. With frames of 0.15
        // s the sum goes 0.15, 0.3, 0.45, so the preview is switched off on the third; a frame in
        // which the boards are not showing sets it back to 0 and the rider is drawn again.
        coveredFor = layout.IsShowing(Screens::BoardSelection) ? coveredFor + PerGame<FrameTime>().UnscaledDelta : 0;
        _previewImage->Object().SetActive(coveredFor < CoverSeconds);
        co_await NextFrame();
    }
}

void ScreenRiderDetails::Uncover() {
    // Raising the number comes with switching the preview on, so that a loop still waiting for its
    // next frame finds its ticket outdated and cannot switch it off again. Calling this with no
    // boards open, or twice, does no harm beyond using up a number.
    ++_covering;
    _previewImage->Object().SetActive(true);
}

void ScreenRiderDetails::EquipedBoard(DataTag board) {
    Uncover();
    // The icon follows the tag handed over by the board selection, without asking the service for
    // the selected board.
    UpdateBoardIcon(board);
    UpdateBreadcrumbOnBoardSelectionButton();
}

void ScreenRiderDetails::CloseBoardSelection() {
    Uncover();
    // Boards may have been seen or upgraded in the meantime, so the mark is worked out anew even
    // when no board was equipped.
    UpdateBreadcrumbOnBoardSelectionButton();
}

void ScreenRiderDetails::OnClose() {
    OwnLayout().Hide(Tag);
}

// A rider that is already selected shows the other label and a tinted button that takes no taps.
// The tint is skipped when the button's object has no `Panel`.
void ScreenRiderDetails::UpdateSelectButton() {
    const bool selected = _riderService->IsRiderSelected(_riderDataTag);
    _selectLabel->SetActive(!selected);
    _selectedLabel->SetActive(selected);
    _select->Interactable = !selected;
    if (const Ref<Panel> look = _select->Object().GetComponent<Panel>()) {
        look->Tint = selected ? _selectedTint : Color::White;
    }
}

void ScreenRiderDetails::OnSelectCharacter() {
    // Neither a rider that is still loading, nor a locked one, nor a second tap may be selected.
    if (!_ready || _selecting || !_riderService->IsRiderUnlocked(_riderDataTag) ||
        _riderService->IsRiderSelected(_riderDataTag)) {
        return;
    }
    // The former rider is read before it is overwritten; `EnterGameMode` needs it to undo the
    // choice.
    const DataTag previous = _riderService->GetSelectedRider();
    _riderService->SetSelectedRider(_riderDataTag);
    // Set before the coroutine starts, this blocks a second selection until the entry has ended,
    // even if the screen is closed and opened again in between.
    _selecting = true;
    EnterGameMode(previous).Forget();
}

// Enters the game mode with the newly selected rider. The former rider comes as a parameter
// because hiding this screen clears `_riderDataTag`, and the coroutine keeps running after that.
Task<> ScreenRiderDetails::EnterGameMode(DataTag previousRider) {
    const UILayoutCommands layout = OwnLayout();
    layout.HideAllBut(HomeScreens);
    const Task<> entry = _gameModeService->EnterInfiniteGameModeAsync();
    co_await entry.Done();
    // `Done` only waits for the end, so a failure has to be looked for here.
    if (entry.IsFaulted()) {
        Logs::UI().ErrorFormat("[{0}] failed entering game mode {1}", "GameModeService", "InfiniteRun");
        Logs::UI().Exception(entry.Error());
        // Home still shows the old rider, so the profile must too.
        _riderService->SetSelectedRider(previousRider);
    }
    // Cleared after success and failure alike, or no rider could be selected from then on.
    _selecting = false;
    for (const int screen : HomeScreens) {
        // A layout need not have all the home screens; those that it lacks are passed over.
        if (layout.Contains(screen)) {
            layout.Show(screen);
        }
    }
}

void ScreenRiderDetails::UpdateBoardIcon(DataTag board) {
    // Without the board selection in the layout the button is hidden, and the default board has no icon to show.
    if (!_boardService->IsBoardFeatureEnabled() || !_boardSelectionButton->Object().ActiveSelf()) {
        return;
    }
    const AssetRef& icon = _boardService->GetBoardAsset(board).SelectionIcon;
    // With an empty reference or no sprite for it, the button keeps the icon that it has.
    if (const std::shared_ptr<Sprite> sprite = icon ? _spritesProvider->GetSprite(icon) : nullptr) {
        _boardSelectionIcon->Sprite = sprite;
    }
}

void ScreenRiderDetails::UpdateBreadcrumbOnBoardSelectionButton() {
    // Either reason is enough for the mark: a board unlocked but not yet seen, or one with an
    // upgrade to offer.
    _breadcrumbOnBoardSelection->SetActive(_boardService->AnyBoardUnlockedButNotSeen() ||
                                           _boardService->HasAnyBoardWithUpgrades(*_upgradeService));
}

std::optional<UpgradePanelWidget::Context> ScreenRiderDetails::TryGetUpgradePanelContext() const {
    auto layout = _upgradeService->TryGetUpgradeLayoutData(_riderDataTag);
    if (!layout) {
        return std::nullopt;
    }
    // The layout data is moved out, but the locked message is copied, because each later upgrade
    // builds a new context from it.
    return UpgradePanelWidget::Context{std::move(*layout), _lockedString};
}

void ScreenRiderDetails::RefreshEntireUpgradePanel() {
    // Without layout data for the rider the panel keeps what it shows.
    if (auto context = TryGetUpgradePanelContext()) {
        _upgradePanelWidget->SetContextAndRefreshEntireLayout(std::move(*context));
    }
}

void ScreenRiderDetails::OnRiderUpgrade() {
    // The panel's event is connected from `Awake` on, so it could arrive before the rider is
    // ready.
    if (!_ready) {
        return;
    }
    // A tap while the last upgrade still plays would buy a second level unseen; one that could not buy it says so.
    if (_playingBoardAnimation) {
        if (!_upgradeService->CanUpgrade(_riderDataTag)) {
            _upgradePanelWidget->PlayNotEnoughCoinsAnimation();
        }
        return;
    }
    const Vec3 start = _upgradePanelWidget->Object().Position();
    // The purchase itself happens here, and a refusal changes nothing but plays the panel's hint.
    if (!_upgradeService->TryUpgradeRider(_riderDataTag, start)) {
        _upgradePanelWidget->PlayNotEnoughCoinsAnimation();
        return;
    }
    // The context is built after the purchase, so the panel is given the new state to play
    // towards. The flag takes the answer of `PlayUpgrade`: true blocks further purchases until the
    // timeline's callback or `OnDisable`, while false lets the next tap buy at once.
    _playingBoardAnimation = _upgradePanelWidget->PlayUpgrade(*_upgradeTimelinePlayer, _preview->ModelAnimator(),
                                                              TryGetUpgradePanelContext());
}

void ScreenRiderDetails::TimelineCallbackPlayAnimatedTooltip() {
    _upgradePanelWidget->TimelineCallbackPlayAnimatedTooltip();
    // This callback ends the block on upgrades, so a timeline without it would leave the panel
    // refusing purchases until the screen is disabled.
    _playingBoardAnimation = false;
}

// Lets the timeline choose the moment at which the panel's perks and multiplier change; the block
// on upgrades stays in place.
void ScreenRiderDetails::TimelineCallbackRefreshPerksAndMultiplier() {
    _upgradePanelWidget->RefreshPerksAndMultiplier();
}

} // namespace kestrel::ui
