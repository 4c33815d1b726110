#pragma once

#include "run/flow/SharedData.h"
#include "run/player/MovementHelper.h"
#include "run/player/PlayerMovementConfig.h"
#include "run/revive/ReviveHelper.h"

namespace kestrel::run {

/// Decides what becomes of a dying rider. Invincibility, the shield or the board absorb the hit, in that order;
/// failing those a rewind undoes it; otherwise it is reported, once, as a `DeathEvent`.
class PlayerDeathSystem final : public IEcsRunSystem {
public:
    PlayerDeathSystem(std::shared_ptr<PlayerMovementConfig> config, ReviveHelper reviveHelper, bool invincible)
        : _config(std::move(config)), _reviveHelper(std::move(reviveHelper)), _invincible(invincible) {}

    void Run(EcsSystems&) override;

private:
    /// Uses up whatever protects the rider; false when nothing does.
    bool SpendProtection(Entity player);

    EcsShared<SharedData> _shared{this};
    EcsFilter<Player, Dying> _players{this};
    MovementHelper _movement{this};
    std::shared_ptr<PlayerMovementConfig> _config;
    ReviveHelper _reviveHelper;
    bool _invincible;
};

} // namespace kestrel::run
