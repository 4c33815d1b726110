/*
 * Answers whether a revive may be offered now, from the run's counters, the configured limits, the
 * tutorial and the services. `CanRevive` is the full test; the separate tests for keys and ads
 * leave out the tutorial, the game mode and the combined limit.
 */
#include "run/revive/ReviveHelper.h"

#include "ads/service/IAdService.h"
#include "core/features/DebugSettings.h"
#include "net/connection/INetworkService.h"
#include "profile/PlayerProfile.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/SharedData.h"

namespace kestrel::run {

ReviveHelper::ReviveHelper(net::INetworkService& networkService, ads::IAdService& adService,
                           std::shared_ptr<ReviveConfig> reviveConfig, SharedData& shared,
                           IGameModeService& gameModeService)
    : _networkService(networkService),
      _adService(adService),
      _config(std::move(reviveConfig)),
      _shared(shared),
      _gameModeService(gameModeService) {}

bool ReviveHelper::CanRevive() const {
    // The debug switch skips the other conditions. The combined limit comes on top of the separate
    // ones: with 3 allowed in total, the third revive closes the offer even if keys or ads have
    // some left.
    return _shared.Debug->InfiniteReviveEnabled ||
           (IsPastTutorial() && _shared.Run.ReviveTotal() < _config->CombinedRevivesAllowed &&
            _gameModeService.Intent().Rules.AllowRevive && (CanReviveWithAd() || CanReviveWithKeys()));
}

bool ReviveHelper::CanReviveWithKeys() const {
    return _shared.Debug->InfiniteReviveEnabled || _shared.Run.RevivedWithKeysTimes < _config->RevivesWithKeysAllowed;
}

bool ReviveHelper::CanReviveWithAd() const {
    return _shared.Debug->InfiniteReviveEnabled ||
           (_networkService.IsOnline() && _adService.CanRequestAd(_adService.Placements().ReviveAdPlacement) &&
            _shared.Run.RevivedWithAdsTimes < _config->ReviveWithAdsAllowed);
}

bool ReviveHelper::IsPastTutorial() const {
    // The run and the profile may stand at different steps, and the larger one counts: 3 in the
    // run and 5 in the profile pass a limit of 5.
    const int reached = std::max<int>(_shared.Run.TutorialStep, _shared.Profile->ProgressionProfile().TutorialStep());
    return reached >= _config->AllowReviveAfterTutorialStep;
}

} // namespace kestrel::run
