/*
 * Holds the handlers of a set of missions together with the services they are built from. Adding a
 * mission makes a handler from those references and appends it to the list; clearing disposes and
 * drops the whole list, after which missions can be added again.
 */
#pragma once

#include "missions/meta/IMetaMissionsHandlerService.h"
#include "missions/meta/MetaMissionHandler.h"

#include <memory>
#include <vector>

namespace kestrel::profile {
class IPlayerLevelService;
}

namespace kestrel::missions {

/// One programme's handlers: made from a mission's data, all dropped together when its missions are cleared.
class MetaMissionHandlersService final : public IMetaMissionsHandlerService {
public:
    // Keeps references and copies nothing, so all four arguments must outlive this object.
    MetaMissionHandlersService(const core::IMetaEventBus& eventBus, profile::IProfileService& profileService,
                               const economy::UnlocksCollectionConfig& unlocksCollectionConfig,
                               const profile::IPlayerLevelService& playerLevelService)
        : _eventBus(eventBus),
          _profileService(profileService),
          _unlocksCollectionConfig(unlocksCollectionConfig),
          _playerLevelService(playerLevelService) {}

    /// "Mission Handler not set for {0}", and false, for a type without a handler.
    bool TryAddHandler(const gamedata::MetaMissionData& metaMissionData, IMetaMissionsService& missionsService,
                       DataTag missionUnlockEntry) override;
    void ClearHandlers() override;
    // The count of handlers made, not of missions: a type without a handler adds nothing to it.
    [[nodiscard]] int HandlerCount() const { return static_cast<int>(_missionHandlers.size()); }

private:
    // Const because it only builds: the caller owns the result, and the list is changed in
    // TryAddHandler alone.
    [[nodiscard]] std::unique_ptr<IMetaMissionHandler> TryGetHandler(const gamedata::MetaMissionData& missionData,
                                                                     IMetaMissionsService& missionsService,
                                                                     DataTag missionUnlockEntry) const;

    const core::IMetaEventBus& _eventBus;
    profile::IProfileService& _profileService;
    // Held through the interface because the handlers derive from different instances of the base
    // template, one for each event type.
    std::vector<std::unique_ptr<IMetaMissionHandler>> _missionHandlers; ///< In order of making.
    const economy::UnlocksCollectionConfig& _unlocksCollectionConfig;
    // Used only for the mission about reaching a player level.
    const profile::IPlayerLevelService& _playerLevelService;
};

} // namespace kestrel::missions
