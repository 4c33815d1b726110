/*
 * Builds the handler that fits a mission's type and keeps it until all are cleared. TryAddHandler
 * asks TryGetHandler for a new object and stores it, so the choice of class stays in one switch.
 * An unknown type is logged there and comes back as null, which the caller turns into false.
 */
#include "missions/meta/MetaMissionHandlersService.h"

#include "engine/base/Enum.h"
#include "missions/meta/MetaMissionHandlers.h"

namespace kestrel::missions {

bool MetaMissionHandlersService::TryAddHandler(const gamedata::MetaMissionData& metaMissionData,
                                               IMetaMissionsService& missionsService, DataTag missionUnlockEntry) {
    auto handler = TryGetHandler(metaMissionData, missionsService, missionUnlockEntry);
    if (!handler) {
        return false;
    }
    // The list becomes the only owner. Nothing looks for an earlier handler of the same mission,
    // so adding one twice gives two handlers.
    _missionHandlers.push_back(std::move(handler));
    return true;
}

void MetaMissionHandlersService::ClearHandlers() {
    // Every handler is disposed before the first one is destroyed, so no Dispose call runs while
    // part of the list is already gone.
    for (const auto& handler : _missionHandlers) {
        handler->Dispose();
    }
    _missionHandlers.clear();
}

std::unique_ptr<IMetaMissionHandler>
MetaMissionHandlersService::TryGetHandler(const gamedata::MetaMissionData& missionData,
                                          IMetaMissionsService& missionsService, DataTag missionUnlockEntry) const {
    using enum gamedata::MetaMissionType;
    // The empty type_identity argument carries the class, which lets the compiler deduce Handler
    // from an ordinary call. It serves the five classes that share one constructor signature.
    const auto make = [&]<class Handler>(std::type_identity<Handler>) -> std::unique_ptr<IMetaMissionHandler> {
        return std::make_unique<Handler>(missionData, missionsService, _profileService, _eventBus,
                                         _unlocksCollectionConfig, missionUnlockEntry);
    };
    switch (missionData.Type) {
    case Use_Currency:
        return make(std::type_identity<UseCurrencyMissionHandler>());
    case Upgrade_ToLevel:
        return make(std::type_identity<UpgradeToRiderLevelMissionHandler>());
    case Upgrade_Times:
        return make(std::type_identity<UpgradeRiderMissionHandler>());
    case Complete_DailyMissions:
        return make(std::type_identity<CompleteDailyMissionsMissionHandler>());
    case Buy_Product:
        return make(std::type_identity<BuyProductMissionHandler>());
    case Reach_Level:
        // Built by hand because this constructor also needs the player level service.
        return std::make_unique<ReachLevelMissionHandler>(missionData, missionsService, _profileService, _eventBus,
                                                          _unlocksCollectionConfig, missionUnlockEntry,
                                                          _playerLevelService);
    }
    // Every case returns, so only a type without a case gets here. A new mission type needs its
    // own case above, or its missions get no handler.
    Logs::Game().Error(Format("Mission Handler not set for {0}", EnumName(missionData.Type)));
    return nullptr;
}

} // namespace kestrel::missions
