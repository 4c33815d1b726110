#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/Fields.h"

namespace kestrel::ads {
class IAdService;
}

namespace kestrel::net {
class INetworkService;
}

namespace kestrel::run {

class IGameModeService;
struct SharedData;

/// The limits are per run.
struct ReviveConfig : Asset {
    int Price = 0; ///< In keys.
    int RevivesWithKeysAllowed = 0;
    int ReviveWithAdsAllowed = 0;
    int CombinedRevivesAllowed = 0;
    float MinimumSaveReviveDistance = 0; ///< How much solid ground a rescue from the water must have ahead.
    int AllowReviveAfterTutorialStep = 0;
    KESTREL_FIELDS(Price, RevivesWithKeysAllowed, ReviveWithAdsAllowed, CombinedRevivesAllowed,
                   MinimumSaveReviveDistance, AllowReviveAfterTutorialStep)
};

/// Decides whether a revive may be offered. Whether the player can pay for it is the screen's question.
class ReviveHelper {
public:
    ReviveHelper(net::INetworkService& networkService, ads::IAdService& adService,
                 std::shared_ptr<ReviveConfig> reviveConfig, SharedData& shared, IGameModeService& gameModeService);

    [[nodiscard]] bool CanRevive() const;
    [[nodiscard]] bool CanReviveWithKeys() const;
    [[nodiscard]] bool CanReviveWithAd() const;

private:
    [[nodiscard]] bool IsPastTutorial() const;

    net::INetworkService& _networkService;
    ads::IAdService& _adService;
    std::shared_ptr<ReviveConfig> _config;
    SharedData& _shared;
    IGameModeService& _gameModeService;
};

} // namespace kestrel::run
