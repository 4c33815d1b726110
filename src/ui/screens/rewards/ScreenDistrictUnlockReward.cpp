/*
 * Previews a district under cover of a wipe and, on a tap, writes it to the player's profile and
 * enters the game mode. The phase runs from Idle through Opening, Shown and Closing back to Idle,
 * and decides whether a context or a tap is accepted. Opening and closing are coroutines, and the
 * screen may be hidden or destroyed at any of their waits. They therefore copy what they need
 * beforehand, and the opening compares its generation afterwards. Closing, failure and hiding all
 * clean up through Release.
 */
#include "ui/screens/rewards/ScreenDistrictUnlockReward.h"

#include "core/logging/Logs.h"
#include "profile/PlayerProfile.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/SharedData.h"
#include "run/looks/GlobalShaderHelper.h"
#include "run/looks/GlobalShaderState.h"
#include "run/track/themes/Districts.h"
#include "ui/library/UITransition.h"
#include "ui/localization/Localization.h"
#include "ui/screens/rewards/RewardContexts.h"

namespace kestrel::ui {
namespace {

// Waits for completion instead of awaiting the result, so a failure is logged here and not thrown
// on into a task that nobody awaits.
Task<> LogFailure(Task<> task, std::string message) {
    co_await task.Done();
    if (task.IsFaulted()) {
        Logs::Default().Error(message);
        Logs::Default().Exception(task.Error());
    }
}

} // namespace

ScreenDistrictUnlockReward::ScreenDistrictUnlockReward(run::IGameModeService& gameModeService,
                                                       const run::IDistrictDataProvider& districtDataProvider,
                                                       run::SharedData& shared, EcsWorld& world,
                                                       std::shared_ptr<UITransition> transition)
    : _gameModeService(gameModeService),
      _districtDataProvider(districtDataProvider),
      _shared(shared),
      _world(world),
      _uiTransition(std::move(transition)) {}

void ScreenDistrictUnlockReward::ApplyContext(const UIActivationContext& context) {
    const auto* unlock = dynamic_cast<const DistrictUnlockContext*>(&context);
    // A second preview would draw into a texture of its own that nothing releases.
    if (_phase != Phase::Idle) {
        if (unlock) {
            Logs::UI().WarningFormat("[ScreenDistrictUnlockReward] {0} is being previewed; {1} is not", _id,
                                     unlock->Value);
        }
        return;
    }
    // Shown without a district, it would stand over home with nothing to close it: it fails as an unknown one does.
    _id = unlock ? unlock->Value : DataTag::None;
    DisplayPreview();
}

void ScreenDistrictUnlockReward::DisplayPreview() {
    LogFailure(DisplayPreviewAsync(), "Error while displaying district preview").Forget();
}

void ScreenDistrictUnlockReward::ClosePreview() {
    LogFailure(ClosePreviewAsync(), "Error while closing district preview").Forget();
}

Task<> ScreenDistrictUnlockReward::DisplayPreviewAsync() {
    const DataTag id = _id;
    const std::shared_ptr<UITransition> transition = _uiTransition;
    const int generation = ++_generation;
    _phase = Phase::Opening;
    // Each opening remembers its own number. If it took 5 and OnDisable moves the counter on to 6,
    // the next check sees the difference and the opening gives up.
    const auto abandoned = [this, generation] { return IsDestroyed() || generation != _generation; };

    co_await transition->WipeInAsync();
    if (abandoned()) {
        // Even an abandoned opening has to lift the wipe that it lowered, or the view would stay
        // covered.
        co_await transition->WipeOutAsync();
        co_return;
    }
    const std::optional<run::DistrictModel> district = _districtDataProvider->TryGetDistrict(id);
    if (!district) {
        // Cleans up and lifts the wipe before throwing; the exception then reaches LogFailure.
        co_await Abandon();
        throw run::DistrictNotAvailableException(Format("Could not find the district corresponding to {0}", id));
    }

    _previewAssetHandle = PerGame<Assets>().LoadAsync<Template>(district->Preview.Address);
    // A copy of the handle, because Release empties the member if the screen is hidden during the
    // wait.
    const AssetHandle load = _previewAssetHandle;
    co_await load.Done();
    if (abandoned()) {
        load.Release();
        co_await transition->WipeOutAsync();
        co_return;
    }
    const std::shared_ptr<Template> preview = load.Result<Template>();
    if (!preview) {
        // The error is fetched first, as Abandon releases the handle that holds it. A load that
        // yields neither template nor error is reported as a ContentException.
        const std::exception_ptr error = load.Error();
        co_await Abandon();
        std::rethrow_exception(
            error ? error : std::make_exception_ptr(ContentException("Could not load " + district->Preview.Address)));
    }
    _previewAsset = Instantiate(preview->Root);
    _preview = _previewAsset->GetComponent<DistrictPreviewStage>();
    if (!_preview) {
        co_await Abandon();
        throw ContentException(
            Format("The preview {0} of {1} has no DistrictPreviewStage", district->Preview.Address, id));
    }

    const std::string name = Localization::GetString(district->NameKey);
    _districtTitleText->SetText(name);
    _districtDescText->SetText(Format(Localization::GetString(ExplanationKey), name));

    _rt = std::make_shared<RenderTexture>(PreviewPixels, PreviewPixels, 24);
    _preview->Init(_rt);
    _previewImage->Texture = _rt;
    _preview->Preview();

    const run::GlobalShaderHelper looks(*_world);
    looks.UpdateDistrict(id);
    // Remembers that the district's look is in force, so that OnDisable knows to bring the menu's
    // back.
    _lookTaken = looks.BlendToOverride(DataTag::None, 0);

    co_await NextFrame();
    // A hide during this frame has already released the preview through OnDisable, which leaves
    // only the wipe to undo.
    if (abandoned()) {
        co_await transition->WipeOutAsync();
        co_return;
    }
    SetActive(true);
    const UILayoutCommands layout = OwnLayout();
    // Home is hidden only now, with the preview ready and the wipe still closed, so the failures
    // above leave it in place.
    layout.Hide(DataTags::Screens::Main);
    _close->SetEnabled(true);
    _close->Interactable = true;
    _closeTouch = _close->Touched.Subscribe([this] { OnTouched(); });
    co_await transition->WipeOutAsync();
    // A tap while the wipe still covers the preview would close what the player has not seen.
    if (!abandoned()) {
        _phase = Phase::Shown;
    }
}

void ScreenDistrictUnlockReward::OnTouched() {
    if (_phase != Phase::Shown) {
        return;
    }
    _close->SetEnabled(false);
    ClosePreview();
}

Task<> ScreenDistrictUnlockReward::ClosePreviewAsync() {
    if (_phase != Phase::Shown) {
        co_return;
    }
    // While this phase lasts, OnDisable leaves phase and generation alone; the hide below belongs
    // to the closing and must not count as an interruption.
    _phase = Phase::Closing;
    // Home's run, prepared anew below, brings the menu's look back.
    _lookTaken = false;
    // Copied because the screen unloads itself further down, while the game mode entry and a
    // possible wipe out still follow.
    const DataTag id = _id;
    const std::shared_ptr<UITransition> transition = _uiTransition;
    run::IGameModeService& gameModes = *_gameModeService;
    const std::shared_ptr<profile::PlayerProfile> player = _shared->Profile;
    const UILayoutCommands layout = OwnLayout();

    co_await transition->WipeInAsync();
    profile::PlayerDistrictProfile& districts = player->DistrictProfile();
    // The profile changes behind the closed wipe and before the new run is prepared.
    districts.SetDistrict(id);
    districts.SetScheduler(DataTags::Schedulers::MasterThemeSwitch);

    layout.Hide(DataTags::Screens::ScoreLadder);
    layout.Hide(Tag);
    layout.Unload(Tag);
    layout.Show(DataTags::Screens::Main);
    // If the screen outlives its unload, it is reset here so that it can accept another district.
    if (!IsDestroyed()) {
        _closeTouch = {};
        Release();
        _phase = Phase::Idle;
    }
    const Task<> entry = gameModes.EnterInfiniteGameModeAsync();
    co_await entry.Done();
    // Only a failed entry lifts the wipe here; after a successful one this method leaves it as it
    // is.
    if (entry.IsFaulted()) {
        // A run that cannot be prepared must not leave home behind the wipe.
        co_await transition->WipeOutAsync();
        std::rethrow_exception(entry.Error());
    }
}

// Ends an opening that cannot succeed. It is called only before the look is taken, so there is no
// look to restore. Transition and layout are fetched before the screen unloads itself.
Task<> ScreenDistrictUnlockReward::Abandon() {
    const std::shared_ptr<UITransition> transition = _uiTransition;
    const UILayoutCommands layout = OwnLayout();
    Release();
    _phase = Phase::Idle;
    layout.Hide(Tag);
    layout.Unload(Tag);
    co_await transition->WipeOutAsync();
}

// May run repeatedly, as when a hide is followed by the closing's own cleanup: each member is
// checked and then emptied. The order matters: the image lets go of the texture first, the stage
// is released before its object is destroyed, and the texture goes last, when neither uses it any
// more.
void ScreenDistrictUnlockReward::Release() {
    if (_previewImage) {
        _previewImage->Texture = nullptr;
    }
    if (_previewAssetHandle.IsValid()) {
        _previewAssetHandle.Release();
    }
    _previewAssetHandle = {};
    if (_preview) {
        // Now, as destruction waits for the end of the frame.
        _preview->Release();
    }
    _preview = {};
    if (_previewAsset) {
        Destroy(_previewAsset);
    }
    _previewAsset = {};
    if (_rt) {
        _rt->Release();
    }
    _rt = nullptr;
}

void ScreenDistrictUnlockReward::LateUpdate() {
    if (!_preview) {
        return;
    }
    // The world's light takes the district's look a frame after it is asked for, and the stage's lights follow it.
    if (const run::GlobalShaderState* state = EcsSingleton<run::GlobalShaderState>(*_world).TryGet();
        state && state->Light) {
        _preview->TakeLight(*state->Light);
    }
}

void ScreenDistrictUnlockReward::OnDisable() {
    _closeTouch = {};
    // The exchange clears the flag, so the menu's look is restored once per preview; a regular
    // closing has cleared it already.
    if (std::exchange(_lookTaken, false)) {
        // Hidden by something else: home must not keep the district's look.
        run::GlobalShaderHelper(*_world).BlendToOverride(DataTags::Themed::ShaderValues_Menu, 0);
    }
    // Hidden while Opening or Shown: the new generation makes a waiting opening give up, and Idle
    // lets the next context in.
    if (_phase != Phase::Closing) {
        ++_generation;
        _phase = Phase::Idle;
    }
    Release();
}

} // namespace kestrel::ui
