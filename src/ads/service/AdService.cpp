/*
 * Runs a rewarded video from a screen's request to the return to the game. A request shows the
 * optional loading screen, then plays a ready ad at once, or asks the ad manager for one and plays
 * it when the response succeeds. Playing mutes the game and gives the ad a listener, which
 * restores the sound, hides the loading screen and runs the context's callback for that ending.
 * The ad manager must be initialized first, which Initialize does; otherwise a request ends in
 * OnFailure.
 */
#include "ads/service/AdService.h"

#include "ads/library/AdManager.h"
#include "ads/mediation/IronSourceAdManagerProvider.h"
#include "ads/simulated/EditorAdConfiguration.h"
#include "analytics/AnalyticsManager.h"
#include "core/logging/Logs.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/ScopeExit.h"
#include "profile/settings/PlayerSettingsService.h"
#include "ui/library/UILayouts.h"

namespace kestrel::ads {
namespace {

constexpr const char* RewarderVideoUnit = "rewarded_video";

// The context's callbacks are optional, and calling an empty std::function would throw.
void CallIfSet(const std::function<void()>& action) {
    if (action) {
        action();
    }
}

// The layout is looked up by one tag and the screen by the other, so with just one of them set no
// loading screen is shown or hidden.
bool HasLoadingScreen(const RewardedVideoContext& context) {
    return context.LoadingLayout != DataTag::None && context.LoadingScreen != DataTag::None;
}

void CloseLoadingScreen(const RewardedVideoContext& context) {
    if (HasLoadingScreen(context)) {
        ui::UILayouts::Get(context.LoadingLayout).Hide(context.LoadingScreen);
    }
}

} // namespace

void RegisterAdTypes(TypeRegistry& types) {
    types.Add<AdPlacementConfig, ClientCappingConditionalList, AdAdapterList, IronSourceAdConfiguration,
              EditorAdConfiguration>();
}

// Remembers the player's settings, then turns both off. With music on and effects off the saved
// pair is {true, false}, and UnmuteGame brings back exactly that.
void AdAudioController::MuteGame() {
    profile::PlayerSettings& settings = _playerSettingsService.PlayerSettings();
    // A second mute keeps the first saved state. Saving again would record the muted settings, and
    // unmuting would then leave the game silent.
    if (_audioControlledState) {
        Logs::Ads().Error(
            "Audio controlled error. An ad is already controlling game audio, will not apply new control state.");
    } else {
        _audioControlledState = {settings.IsMusicEnabled(), settings.IsSfxEnabled()};
    }
    settings.SetIsSfxEnabled(false);
    settings.SetIsMusicEnabled(false);
}

void AdAudioController::UnmuteGame() {
    // Taking the state out makes a repeated call do nothing, so it can't overwrite what the player
    // has changed since.
    if (const auto before = std::exchange(_audioControlledState, std::nullopt)) {
        _playerSettingsService.PlayerSettings().SetIsSfxEnabled(before->WasEffectsEnabled);
        _playerSettingsService.PlayerSettings().SetIsMusicEnabled(before->WasMusicEnabled);
    }
}

/// Hears how one video ended.
class AdService::RewardAdListener final : public IRewardedAdListener {
public:
    RewardAdListener(RewardedVideoContext context, Log logger, IAdAudioController& audio)
        : _context(std::move(context)), _logger(std::move(logger)), _adAudioController(audio) {}

    void OnRewardedAdClosed(RewardedAdStatus status, const std::optional<Placement>&) override {
        _logger.InfoFormat("Rewarded ad status is {0}", status);
        // Sound and screen are restored before the callback runs, so the callback can already show
        // something else or start another ad.
        ReturnToGame();
        // Success runs OnSuccess and Failure runs OnCancel, and both are posted as served, with
        // completed true or false. Any other status runs OnFailure and posts nothing.
        if (status != RewardedAdStatus::Success && status != RewardedAdStatus::Failure) {
            CallIfSet(_context.OnFailure);
            return;
        }
        const bool completed = status == RewardedAdStatus::Success;
        CallIfSet(completed ? _context.OnSuccess : _context.OnCancel);
        analytics::AnalyticsManager::PostAdServedEvent(analytics::AdServedParameters()
                                                           .SetAdUnit(RewarderVideoUnit)
                                                           .SetScreen(_context.RequestedFromScreen)
                                                           .SetAvailable(true)
                                                           .SetPlacement(_context.Placement)
                                                           .SetCompleted(completed));
    }

    void OnRewardedAdWatchFailure() override {
        _logger.Error("Rewarded ad watch failure");
        ReturnToGame();
        CallIfSet(_context.OnFailure);
    }

private:
    void ReturnToGame() {
        _adAudioController.UnmuteGame();
        CloseLoadingScreen(_context);
    }

    RewardedVideoContext _context;
    Log _logger;
    // Belongs to the service that plays the ad, and must outlive this listener.
    IAdAudioController& _adAudioController;
};

void AdService::Initialize(std::string userID, int age, bool consentGiven,
                           std::shared_ptr<AdPlacementConfig> adPlacementConfig, Log logger) {
    _logger = std::move(logger);
    _logger.Info("AdService is initializing");
    _adPlacementConfig = std::move(adPlacementConfig);
    AdManager::Instance().Initialize(_logger,
                                     AdUserData(std::move(userID), 0, age, 0, consentGiven, DateTime::UtcNow()));
    _logger.InfoFormat("AdSerivice is initialized : {0}", AdManager::Instance().IsInitialized());
}

// Looks at the cap alone; true doesn't mean that a video is ready.
bool AdService::CanRequestAd(const std::string& placement) const {
    return !AdManager::Instance().IsRewardedAdCapped(placement);
}

// OnFailure may run before this returns, when the first check fails or another request is still
// open.
void AdService::RequestRewardedVideoAd(RewardedVideoContext context) {
    AdManager& manager = AdManager::Instance();
    const std::string origin = "Rewarded video requested from screen " + context.RequestedFromScreen;
    if (!manager.IsInitialized() || context.Placement.empty()) {
        _logger.Error(manager.IsInitialized() ? origin + " can't be played with empty placement"
                                              : "AdManager not initialized!");
        CallIfSet(context.OnFailure);
        return;
    }
    _logger.Info(origin + " with placement " + context.Placement);
    if (HasLoadingScreen(context)) {
        ui::UILayouts::Get(context.LoadingLayout).Show(context.LoadingScreen);
    }
    const bool ready = manager.HasRewardedVideoReady(context.Placement);
    // Posted whether or not a video is ready, but not for the requests turned away above.
    analytics::AnalyticsManager::PostAdClickedEvent(analytics::AdClickedParameters()
                                                        .SetAdUnit(RewarderVideoUnit)
                                                        .SetScreen(context.RequestedFromScreen)
                                                        .SetAvailable(ready)
                                                        .SetPlacement(context.Placement));
    if (ready) {
        PlayAd(context);
    } else if (std::exchange(_requesting, true)) {
        // Another request is still waiting for its response, so this one is refused, not queued,
        // and its loading screen is taken down again.
        CloseLoadingScreen(context);
        CallIfSet(context.OnFailure);
    } else {
        // The callback holds its own copy of the context, as the response may come after this call
        // has returned. The service is captured by pointer and must still exist then.
        manager.RequestRewardedAd(context.Placement, RequestType::Single, CancellationSource(),
                                  [this, context](const AdResponse& response) { OnAdResponse(response, context); });
    }
}

void AdService::OnAdResponse(const AdResponse& response, const RewardedVideoContext& context) {
    // Resets the flag on each way out, but only after the callbacks. A new request made inside
    // OnFailure is therefore refused too, unless a video is ready by then.
    const ScopeExit idle([this] { _requesting = false; });
    if (response.Status == ResponseStatus::Success) {
        _logger.Info("Ad response success status");
        PlayAd(context);
        return;
    }
    CloseLoadingScreen(context);
    CallIfSet(context.OnFailure);
    if (response.Status == ResponseStatus::Cancel) {
        _logger.Info("Ad response cancel status");
    } else {
        // Reached for any status other than Success and Cancel.
        _logger.Error("Ad response timeout status");
    }
}

// Nothing here undoes the mute or hides the loading screen: both wait for the listener, so an ad
// has to report its end for the game to get its sound back.
void AdService::PlayAd(const RewardedVideoContext& context) {
    _adAudioController.MuteGame();
    AdManager& manager = AdManager::Instance();
    manager.Play(manager.CreateRewardedAd(context.Placement,
                                          std::make_shared<RewardAdListener>(context, _logger, _adAudioController)));
}

} // namespace kestrel::ads
