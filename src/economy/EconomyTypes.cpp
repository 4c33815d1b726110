/*
 * Enters the economy's configuration types in the registry: boards, perks, currency and ladder
 * rewards, then unlocks with their two conditions, then the shop's product visuals.
 */
#include "economy/EconomyTypes.h"

#include "economy/boards/BoardsConfig.h"
#include "economy/perks/PerkReferenceConfig.h"
#include "economy/rewards/RewardConfigs.h"
#include "economy/shop/v2/ShopVisuals.h"
#include "economy/unlocks/UnlockService.h"

namespace kestrel::economy {

void RegisterEconomyTypes(TypeRegistry& types) {
    types.Add<BoardsConfig, PerkReferenceConfig, CurrencyConfig, RiderLadderRewardConfig>();
    types.Add<UnlocksCollectionConfig, PlayerLevelUnlockCondition, PlayerRunUnlockCondition>();
    types.Add<shopv2::ShopProductVisualSetConfig>();
}

} // namespace kestrel::economy
