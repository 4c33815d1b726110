/*
 * Presents an unlocked rider as a 3D model on a screen that stays invisible until the model
 * strikes its pose. A context starts a coroutine that loads the model darkened, fires the
 * animations, waits for the pose, then shows the screen and plays the timeline. A timeline
 * callback starts the reveal, which Update carries out by lowering the darkness frame by frame.
 * Disabling cancels the coroutine, tears the preview down and runs the collected callbacks last.
 */
#include "ui/screens/home/riders/ScreenRiderUnlockReward.h"

#include "core/logging/Logs.h"
#include "economy/riders/RiderRoster.h"
#include "engine/render/Renderer.h"
#include "engine/timeline/Tracks.h"
#include "run/flow/SharedData.h"
#include "run/timeline/TimelineEvents.h"
#include "run/timeline/TimelineMarkers.h"
#include "ui/screens/home/riders/ScreenRiderDetails.h"
#include "ui/screens/upgrades/UpgradePanelWidget.h"

namespace kestrel::ui {
namespace {

// The trigger fired on the model has to lead to this state; otherwise the wait runs out and the
// screen hides with an error.
constexpr std::string_view GreetStateName = "rider_unlocked";
constexpr AnimatorId RiderUnlockTrigger = "RiderUnlock";
constexpr AnimatorId StartWithTransparentBackground = "TransparentStart";
constexpr AnimatorId Activate = "Activate";
// Used both when the model is loaded and by SetDarkness, so the two write the same material value.
constexpr std::string_view Darken = "_UseDarken";

} // namespace

void ScreenRiderUnlockReward::ApplyContext(const UIActivationContext& context) {
    const auto* unlock = dynamic_cast<const RiderUnlockContext*>(&context);
    if (!unlock) {
        return;
    }
    // Each context brings its own callback, and each runs once, at the next hide.
    if (unlock->OnDisableCallback) {
        _onDisableCallbacks.push_back(unlock->OnDisableCallback);
    }
    // Only one preparation may go on at a time. The earlier coroutine finds its token cancelled at
    // its next check and returns without showing or hiding anything.
    if (_preparation) {
        _preparation->Cancel();
    }
    _preparation.emplace();
    PrepareRiderDetails(unlock->Value, unlock->UseTransparentBackground, _preparation->Token()).Forget();
}

Task<> ScreenRiderUnlockReward::PrepareRiderDetails(DataTag character, bool useTransparentBackground,
                                                    CancellationToken token) {
    // The context comes before the layout shows the screen; a failure must hide it after that.
    co_await Yield(token).Done();
    if (token.IsCancellationRequested()) {
        co_return;
    }
    _ready = false;
    _revealing = false;
    // The resolved tag is stored, not the requested one, so that trying the rider opens the
    // details of the one shown here.
    const DataTag tag = _characters->GetValidCharacterDataTagOrDefault(character);
    _characterTag = tag;
    const economy::CharacterMetaInfo* meta = _characters->GetCharacterMetaByTag(tag);
    if (!meta) {
        Fail(Format("Unable to find character config for tag: {0}", tag));
        co_return;
    }
    // A context can arrive while the screen already shows a rider, which must not stay visible
    // during the new load.
    SetVisible(false);

    const Task<> load =
        _preview->LoadAndDisplay(meta->Config, _ecsWorld, {.FloatMaterialDatas = {{std::string(Darken), 1}}});
    co_await load.Done();
    // Cancellation is tested before failure: a load that was called off is no error, and hiding
    // the screen here could take it from a newer context.
    if (token.IsCancellationRequested() || load.IsCanceled()) {
        co_return;
    }
    if (load.IsFaulted()) {
        Fail(Format("Could not show the rider {0}: {1}", tag, ExceptionMessage(load.Error())));
        co_return;
    }
    const Ref<engine::Animator> model = _preview->ModelAnimator();
    // The load already darkened the materials; this also resets the stored darkness, which an
    // earlier reveal has left at 0.
    SetDarkness(1);
    model->Object().GetOrAddComponent<run::MarkerNotificationReceiver>()->InitEcs(*_ecsWorld, *_sharedData);
    // The background choice is set before the trigger, so that it is in place when the activation
    // begins.
    _animator->SetBool(StartWithTransparentBackground, useTransparentBackground);
    _animator->SetTrigger(Activate);
    _preview->Animate([](engine::Animator& animator) { animator.SetTrigger(RiderUnlockTrigger); });
    _name->SetText(meta->Name);

    // A model that never strikes the pose would leave an invisible screen over home.
    const Task<bool> pose = _preview->AwaitModelState(std::string(GreetStateName), _greetTimeout, token);
    co_await pose.Done();
    if (token.IsCancellationRequested()) {
        co_return;
    }
    if (!pose.Result()) {
        Fail(Format("The rider {0} never reached the state {1}", tag, GreetStateName));
        co_return;
    }
    // The timeline starts last, so its reveal cannot begin before the model stands in its pose on
    // a visible screen.
    SetVisible(true);
    _ready = true;
    StartTimeline();
}

// Hiding also leads to OnDisable, so callbacks waiting for this screen to go still run after a
// failure. The coroutine must return right after calling this.
void ScreenRiderUnlockReward::Fail(std::string_view message) {
    Logs::UI().Error(message);
    OwnLayout().Hide(Tag);
}

void ScreenRiderUnlockReward::SetVisible(bool visible) {
    _canvasGroup->Alpha = visible ? 1 : 0;
    // Invisible, it must not take the touches meant for the screens below.
    _canvasGroup->Interactable = visible;
    _canvasGroup->BlocksTouches = visible;
}

void ScreenRiderUnlockReward::SetDarkness(float darkness) {
    // The value is kept even without a model, because Update measures the reveal by it.
    _darkness = darkness;
    const Ref<SceneObject> model = _preview->Preview();
    if (!model) {
        return;
    }
    for (const Ref<Renderer>& renderer : model->GetComponentsInChildren<Renderer>(true)) {
        for (const std::shared_ptr<Material>& material : renderer->Materials) {
            material->Values.SetFloat(std::string(Darken), darkness);
        }
    }
}

void ScreenRiderUnlockReward::TimelineCallbackReveal() {
    // Only raises the flag; the fade itself is spread over the following updates.
    _revealing = true;
}

void ScreenRiderUnlockReward::Update() {
    if (!_revealing) {
        return;
    }
    // Unscaled time keeps the reveal going while game time is slowed or stopped. With a reveal
    // time of 0.5 and a frame of 0.02 the step is 0.04, about 25 frames from dark to clear. The
    // lower limit of 0.01 prevents division by zero.
    const float step = PerGame<FrameTime>().UnscaledDelta / std::max(_revealTime, 0.01f);
    SetDarkness(std::max(0.0f, _darkness - step));
    // The clamp above ends at exactly 0, which switches the reveal off.
    _revealing = _darkness > 0;
}

void ScreenRiderUnlockReward::StartTimeline() {
    if (!_playableDirector || !_playableDirector->Timeline) {
        return;
    }
    // The director plays on this screen: its tracks move the rider and the burst, its signals call on the screen.
    engine::Director& director = *_playableDirector;
    // Each load brings its own model, so the tracks are bound again on every start, and before
    // Play.
    TimelineDirectorExtensions::SetTrackAnimator(director, _preview->ModelAnimator(),
                                                 DataTags::Animation::PlayerPreview);
    TimelineDirectorExtensions::SetTrackAnimator(director, _burst, DataTags::Animation::UnlockRiderUI);
    TimelineDirectorExtensions::SetSignalReceiver(director, Object().GetComponent<engine::SignalReceiver>());
    director.Play();
}

void ScreenRiderUnlockReward::DeleteTimeline() {
    if (_playableDirector) {
        _playableDirector->Stop();
    }
}

void ScreenRiderUnlockReward::OnEnable() {
    _close->Interactable = true;
    _try->Interactable = true;
    _preview->Init(_previewImage);
    _closeClick = _close->Clicked.Subscribe([this] { OnClose(); });
    _tryClick = _try->Clicked.Subscribe([this] { OnTryRider(); });
}

void ScreenRiderUnlockReward::OnDisable() {
    // Cancelled first, so that a waiting coroutine does not go on to use the preview torn down
    // below.
    if (_preparation) {
        _preparation->Cancel();
        _preparation.reset();
    }
    // These are the two tags that StartTimeline binds; the events are pushed even if the timeline
    // never started.
    _sharedData->TimelineEvents.Push(run::RemoveTimelineAnimatorEvent{DataTags::Animation::PlayerPreview});
    _sharedData->TimelineEvents.Push(run::RemoveTimelineAnimatorEvent{DataTags::Animation::UnlockRiderUI});
    _preview->Teardown();
    _closeClick = {};
    _tryClick = {};
    DeleteTimeline();
    _ready = false;
    _revealing = false;
    // Leaves the screen invisible for its next showing, until that preparation makes it visible.
    SetVisible(false);
    // A callback may show the next screen, even this one again with a callback of its own.
    const std::vector<std::function<void()>> callbacks = std::exchange(_onDisableCallbacks, {});
    // The loop runs over the list moved out above, so a callback that adds another neither
    // disturbs it nor gets run in this pass.
    for (const std::function<void()>& callback : callbacks) {
        callback();
    }
}

void ScreenRiderUnlockReward::OnClose() {
    OwnLayout().Hide(Tag);
}

void ScreenRiderUnlockReward::OnTryRider() {
    // The tag and the layout are taken into locals before hiding, since the hide runs callbacks
    // that can put this screen to new use.
    const DataTag rider = _characterTag;
    const UILayoutCommands layout = OwnLayout();
    layout.Hide(Tag);
    auto details = std::make_shared<ScreenRiderDetailContext>();
    details->RiderDataTag = rider;
    layout.Show(ScreenRiderDetails::Tag, details);
}

} // namespace kestrel::ui
