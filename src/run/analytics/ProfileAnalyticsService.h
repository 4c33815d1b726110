/*
 * Declares the listener that stands between the player's progress and analytics. The constructor
 * only stores what it is given, and nothing is heard until Initialize has run.
 */
#pragma once

#include "core/container/DiContainer.h"
#include "core/events/MetaEventBus.h"
#include "profile/PlayerProfile.h"
#include "profile/level/PlayerLevelService.h"

namespace kestrel::run {

/// Reports experience, level-ups, unlocks and upgrades from Initialize on, and the wallet when asked.
class ProfileAnalyticsService {
public:
    using Dependencies = Needs<profile::PlayerProfile&, profile::IPlayerLevelService&, std::shared_ptr<IMetaEventBus>>;
    ProfileAnalyticsService(profile::PlayerProfile& playerProfile, profile::IPlayerLevelService& levelService,
                            std::shared_ptr<IMetaEventBus> metaEventBus)
        : _playerProfile(playerProfile), _levelService(levelService), _metaEventBus(std::move(metaEventBus)) {}
    // The handlers are registered for one object's address. A copy would have none, and its
    // destructor would unsubscribe what it never subscribed.
    ProfileAnalyticsService(const ProfileAnalyticsService&) = delete;
    ~ProfileAnalyticsService();

    void Initialize();
    void PostEconomyInventoryEvent() const;

private:
    void SendXpEvent(int xpAmount, profile::XpSource source) const;
    void OnUnlockEvent(const UnlockEvent& event);
    void OnUpgradeEvent(const UpgradeEvent& event);

    // The profile and the level service are held by reference and must outlive this object; the
    // bus is kept alive by shared ownership.
    profile::PlayerProfile& _playerProfile;
    profile::IPlayerLevelService& _levelService;
    std::shared_ptr<IMetaEventBus> _metaEventBus;
    // These belong to callbacks that capture this. As the last members they are destroyed first,
    // while the members above still exist.
    Subscription _onXp;
    Subscription _onLevelUp;
};

} // namespace kestrel::run
