/*
 * Draws the rider selection for its presenter and passes the player's taps back to it. The
 * presenter lives from OnEnable to OnDisable; it is given the trial, and then fills the screen
 * through the view methods below. The 3D rider loads in a task of its own, which a newer rider or
 * the closing of the screen cancels. The context may arrive before the presenter exists, so the
 * trial's ids are kept in the screen.
 */
#include "ui/screens/trials/ScreenTrialRiderSelection.h"

#include "core/container/SceneObjectContext.h"
#include "core/logging/Logs.h"
#include "economy/riders/RiderRoster.h"
#include "engine/canvas/graphics/Image.h"
#include "ui/localization/Localization.h"
#include "ui/screens/trials/TrialRiderSelectionStrings.h"

namespace kestrel::ui {
namespace {

constexpr std::string_view GreetStateName = "def_Rider_Stand_Greet";
constexpr AnimatorId RiderDetailsTrigger = "RiderDetails";

} // namespace

void ScreenTrialRiderSelection::ApplyContext(const UIActivationContext& context) {
    // A context of another type is ignored, and the trial set before stays.
    const auto* screenContext = dynamic_cast<const ScreenContext*>(&context);
    if (!screenContext) {
        return;
    }
    _trialId = screenContext->TrialId;
    _nameIdentifier = screenContext->NameIdentifier;
    _trialNameText->SetText(screenContext->Name);
    // Shown already (the ladder's Continue leads here), the screen takes the trial at once.
    if (_presenter) {
        _presenter->Present(_trialId, _nameIdentifier);
    }
}

void ScreenTrialRiderSelection::OnEnable() {
    _presenter = std::make_shared<ScreenTrialRiderSelectionPresenter>(*this, *_trials, *_gameModes, *_riders, *_ads,
                                                                      *_network, *_sprites, *_characters);
    // The handlers hold a bare pointer, good only while the presenter lives, so OnDisable has to
    // drop the subscriptions along with it.
    ScreenTrialRiderSelectionPresenter* presenter = _presenter.get();
    _subscriptions.push_back(_cancelButton->Clicked.Subscribe([presenter] { presenter->OnCancel(); }));
    _subscriptions.push_back(_continueButton->Clicked.Subscribe([presenter] { presenter->OnContinue(); }));
    _subscriptions.push_back(_playWithAdButton->Clicked.Subscribe([presenter] { presenter->OnPlayWithAd(); }));
    _subscriptions.push_back(_offlineAdButton->Clicked.Subscribe([presenter] { presenter->OnOfflineAd(); }));
    _subscriptions.push_back(_rewardsButton->Clicked.Subscribe([presenter] { presenter->OnRewards(); }));
    _subscriptions.push_back(_timerWidget->RefreshEvent.Subscribe([presenter] { presenter->RefreshTimer(); }));
    // The ladder is a screen of its own; without it in the layout there is nothing for the button to open.
    _rewardsButton->Object().SetActive(OwnLayout().Contains(DataTags::Screens::TrialLadder));
    _preview->Init(_previewImage);
    _previewCanvasGroup->Alpha = 0;
    // Last, because the presenter may ask for a rider from here, and ShowRider needs the stage to
    // have its image by then.
    _presenter->Present(_trialId, _nameIdentifier);
}

void ScreenTrialRiderSelection::OnDisable() {
    // First, so that a load still under way returns at its next check and doesn't touch the stage
    // that is torn down below.
    CancelPreview();
    // At the end of the frame: the widgets are being deactivated with the screen.
    DestroyRiderWidgets(false);
    if (_presenter) {
        _presenter->TearDown();
        _presenter.reset();
    }
    _subscriptions.clear();
    _preview->Teardown();
    // The rim holds its own reference to the picture, copied in LateUpdate, so it has to let go of
    // it separately.
    _previewRimImage->Texture = nullptr;
}

void ScreenTrialRiderSelection::LateUpdate() {
    // The rim is the same picture, drawn larger and tinted behind the rider.
    if (_previewRimImage && _previewImage) {
        _previewRimImage->Texture = _previewImage->Texture;
    }
}

void ScreenTrialRiderSelection::OnDrag(const PointerEvent& event) {
    // Negated, so a drag of 12 to the right gives the stage -12. Vertical movement is ignored.
    _preview->ApplyHorizontalVelocity(-event.Delta.x);
}

void ScreenTrialRiderSelection::SetTrialName(std::string_view name) {
    _trialNameText->SetText(name);
}

void ScreenTrialRiderSelection::SetBanner(std::shared_ptr<Sprite> banner) {
    // A trial without a banner of its own keeps the template's.
    if (banner) {
        _banner->Sprite = std::move(banner);
    }
}

void ScreenTrialRiderSelection::ClearRiderWidgets() {
    // At once, so that the old widgets don't stand beside new ones made in the same frame.
    DestroyRiderWidgets(true);
}

void ScreenTrialRiderSelection::DestroyRiderWidgets(bool now) {
    for (const auto& [rider, widget] : _widgets) {
        // The reference may be empty if the widget has already gone. Either way the map is emptied
        // afterwards, so later updates find no old widgets.
        if (widget && now) {
            DestroyImmediate(widget->Object());
        } else if (widget) {
            Destroy(widget->Object());
        }
    }
    _widgets.clear();
}

void ScreenTrialRiderSelection::CreateRiderWidget(const TrialRiderSelectionWidget::WidgetContext& context) {
    // Made through this screen's own container, found on its object, so that the widget's services
    // are resolved from there.
    const Ref<TrialRiderSelectionWidget> widget =
        core::InstantiateWithContext(Object().GetComponent<core::IContext>()->Container(),
                                     _riderWidgetTemplate->Object(), _contentParent, false)
            ->GetComponent<TrialRiderSelectionWidget>();
    widget->Object().SetLocalScale(Vec3(1));
    widget->Object().SetActive(true);
    widget->SetContext(context);
    // Ids have to differ within a trial: a second widget under the same id would take over the
    // entry, and the first would no longer be updated or destroyed with the rest.
    _widgets[context.Id] = widget;
}

void ScreenTrialRiderSelection::UpdateRiderWidget(DataTag rider, bool selected, bool unlocked, bool spent,
                                                  bool hasWatchedAd) {
    // A rider without a widget is passed over.
    const auto found = _widgets.find(rider);
    if (found != _widgets.end() && found->second) {
        found->second->UpdateAnimatorParameters(selected, unlocked, spent, hasWatchedAd);
    }
}

// Exactly one of the first six objects is on for a state, and the tries left join it unless the
// trial is locked or expired. Spent, for example, shows its panel and the tries, while Expired
// shows its panel alone.
void ScreenTrialRiderSelection::ShowPlayState(PlayButtonState state, std::string_view unlockRequirement) {
    _continueButton->Object().SetActive(state == PlayButtonState::Playable);
    _unavailablePanel->SetActive(state == PlayButtonState::Locked);
    _spentRiderPanel->SetActive(state == PlayButtonState::Spent);
    _playWithAdButton->Object().SetActive(state == PlayButtonState::WatchAd);
    _offlineAdButton->Object().SetActive(state == PlayButtonState::WatchAdOffline);
    _expiredPanel->SetActive(state == PlayButtonState::Expired);
    _triesLeftPanel->SetActive(state != PlayButtonState::Locked && state != PlayButtonState::Expired);
    // The requirement is read for a locked trial only; in other states the argument has no effect.
    if (state == PlayButtonState::Locked) {
        _unlockRequirementText->SetText(unlockRequirement);
    }
}

void ScreenTrialRiderSelection::SetTriesLeft(int tickets) {
    _triesLeftText->SetText(Format(Localization::GetString(TrialRiderSelectionStrings::TriesLeft), tickets));
}

void ScreenTrialRiderSelection::SetTimer(TimeSpan left) {
    _timerCaption->SetActive(true);
    _timerWidget->SetTimer(left);
}

void ScreenTrialRiderSelection::SetOffline() {
    _timerCaption->SetActive(false);
    _timerWidget->SetOffline();
}

void ScreenTrialRiderSelection::SetPlayInteractable(bool interactable) {
    _continueButton->Interactable = interactable;
}

void ScreenTrialRiderSelection::SetAdInteractable(bool interactable) {
    _playWithAdButton->Interactable = interactable;
}

void ScreenTrialRiderSelection::ShowRider(const AssetRef& character) {
    // One rider is shown at a time. If B is chosen while A still loads, A's token is cancelled and
    // its task ends without revealing the picture, while B runs on a new token.
    CancelPreview();
    _previewShowing.emplace();
    ShowRiderPreview(character, _previewShowing->Token()).Forget();
}

void ScreenTrialRiderSelection::CancelPreview() {
    if (_previewShowing) {
        _previewShowing->Cancel();
        _previewShowing.reset();
    }
}

// Keeps the picture transparent until the rider is loaded and has greeted, or the wait for that
// has run out. The arguments are taken by value because the task outlives the call that starts it.
Task<> ScreenTrialRiderSelection::ShowRiderPreview(AssetRef character, CancellationToken token) {
    _previewCanvasGroup->Alpha = 0;
    const Task<> load = _preview->LoadAndDisplay(character, &*_ecsWorld);
    // Waits for the end of the load whatever its outcome, which is then read from the task: a
    // cancelled load ends quietly, a failed one is logged and leaves the picture hidden.
    co_await load.Done();
    if (token.IsCancellationRequested() || load.IsCanceled()) {
        co_return;
    }
    if (load.IsFaulted()) {
        Logs::UI().Error(std::string(TrialRiderSelectionStrings::PreviewFailure) + " " +
                         ExceptionMessage(load.Error()));
        co_return;
    }
    _preview->Animate([](engine::Animator& animator) { animator.SetTrigger(RiderDetailsTrigger); });
    // A rider that never greets is shown as it stands once the wait is over.
    const Task<bool> greeting = _preview->AwaitModelState(std::string(GreetStateName), _greetTimeout, token);
    co_await greeting.Done();
    // The result of the wait isn't read, as both outcomes show the rider; only the token matters,
    // since another rider may have been chosen meanwhile.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    _previewCanvasGroup->Alpha = 1;
}

void ScreenTrialRiderSelection::ShowLadder(const TrialLadderRequest& request) {
    OwnLayout().Hide(Tag);
    ShowTrialLadder(request);
}

void ScreenTrialRiderSelection::Close() {
    const UILayoutCommands layout = OwnLayout();
    layout.Hide(Tag);
    // In a layout without the trials screen, closing just hides this one.
    if (layout.Contains(DataTags::Screens::Trials)) {
        layout.Show(DataTags::Screens::Trials);
    }
}

} // namespace kestrel::ui
