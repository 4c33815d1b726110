/*
 * Queues ad requests at the service found for their kind and drives those services from the frame
 * loop. `Init` looks up both services and subscribes to frames and pause changes; until then,
 * requests take the path for a missing service.
 */
#include "ads/library/AdRequests.h"

#include "ads/library/AdManager.h"
#include "engine/base/Application.h"
#include "engine/base/FrameLoop.h"

namespace kestrel::ads {
namespace {

void EnqueueOrTimeOut(BaseAdService* service, std::shared_ptr<AdRequest> request) {
    if (service) {
        service->EnqueueRequest(std::move(request));
        return;
    }
    // The answer is posted instead of being given inside the enqueue call. The captured pointer
    // keeps the request alive until then, and a request cancelled meanwhile gets no timeout
    // answer.
    PostToMainThread([request] {
        if (!request->CheckCancel()) {
            request->OnResponse({{.Status = ResponseStatus::Timeout}});
        }
    });
}

} // namespace

void LogAdServiceError(const std::string& message) {
    AdManager::Instance().Logger().Error(message);
}

void AdRequestManager::Init(Log logger) {
    const auto& classes = PerGame<AdClassRegistry>();
    // Either lookup may find nothing, so the pointers are tested wherever they are used.
    _rewardAdservice = classes.FindValidInstance<BaseRewardedAdService>(logger);
    _interstitialAdService = classes.FindValidInstance<BaseInterstitialAdService>(logger);
    // Ahead of the game's systems, which would never see a frame event that a listener pushed after them.
    _frame = PerGame<FrameLoop>().On(FramePhase::Tasks, [this] { Update(); });
    _pause = PerGame<Application>().PauseChanged.Subscribe([this](bool paused) { OnPauseChangedEvent.Raise(paused); });
}

void AdRequestManager::EnqueueRewardedAd(std::shared_ptr<AdRequest> request) {
    EnqueueOrTimeOut(_rewardAdservice.get(), std::move(request));
}

void AdRequestManager::EnqueueInterstitial(std::shared_ptr<AdRequest> request) {
    EnqueueOrTimeOut(_interstitialAdService.get(), std::move(request));
}

void AdRequestManager::Update() {
    // Dispatched work runs before the services are updated in the same frame.
    _dispatcher.Update();
    for (BaseAdService* service : {_rewardAdservice.get(), _interstitialAdService.get()}) {
        if (service) {
            service->Update();
        }
    }
}

} // namespace kestrel::ads
