#pragma once

#include "core/ecs/SystemPhases.h"
#include "engine/ecs/Ecs.h"

namespace kestrel::economy {
class IBoardService;
} // namespace kestrel::economy

namespace kestrel::gamedata {
class DataTag;
struct PerksCollection;
struct RiderCollection;
} // namespace kestrel::gamedata

namespace kestrel::run {

struct SharedData;

/// The perks of the chosen rider and of the selected board, whether unlocked or not.
[[nodiscard]] std::vector<DataTag> PerksOfRun(economy::IBoardService& boards, const RiderCollection& riders,
                                              DataTag rider);

/// Gives the player its unlocked perks once their overview has played, and passes on to the screen each perk that acts.
class PlayerPerksRunSystem final : public IEcsRunSystem {
public:
    PlayerPerksRunSystem(economy::IBoardService& boards, const RiderCollection& riders, const PerksCollection& perks)
        : _boards(boards), _riders(riders), _perks(perks) {}

    void Run(EcsSystems& systems) override;

private:
    void ActivatePerks(Entity player, SharedData& shared);
    void UseIfUnlocked(DataTag perk, Entity player, int level);

    economy::IBoardService& _boards;
    const RiderCollection& _riders;
    const PerksCollection& _perks;
};

} // namespace kestrel::run
