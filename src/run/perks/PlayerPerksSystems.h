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

namespace kestrel::ui {
class IUISpritesProvider;
} // namespace kestrel::ui

namespace kestrel::run {

struct SharedData;

/// Loads the icons of the chosen rider's and board's perks for a run, and forgets them after it.
class PlayerPreparePerksSystem final : public IEcsLoadSystem, public IEcsDestroySystem {
public:
    PlayerPreparePerksSystem(economy::IBoardService& boards, ui::IUISpritesProvider& sprites,
                             const RiderCollection& riders)
        : _boards(boards), _sprites(sprites), _riders(riders) {}

    Task<> Load(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;

private:
    economy::IBoardService& _boards;
    ui::IUISpritesProvider& _sprites;
    const RiderCollection& _riders;
};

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
