#pragma once

#include "core/ecs/SystemPhases.h"
#include "engine/ecs/Ecs.h"
#include "gamedata/DataTag.h"

#include <map>

namespace kestrel::engine {
class Sprite;
} // namespace kestrel::engine

namespace kestrel::economy {
class IBoardService;
} // namespace kestrel::economy

namespace kestrel::gamedata {
struct RiderCollection;
} // namespace kestrel::gamedata

namespace kestrel::ui {
class IUISpritesProvider;
} // namespace kestrel::ui

namespace kestrel::run {

/// The icons of the chosen rider's and board's perks, which the HUD shows in the overview and when a perk acts.
/// Empty outside a run, so that a perk of an earlier run that acts in its last frame shows nothing.
[[nodiscard]] const std::map<DataTag, std::shared_ptr<Sprite>>& RunPerkIcons();

/// Asks the sprite provider for the icons of the run's perks when a run loads, and forgets them after it.
class PerkIconsSystem final : public IEcsLoadSystem, public IEcsDestroySystem {
public:
    PerkIconsSystem(economy::IBoardService& boards, ui::IUISpritesProvider& sprites, const RiderCollection& riders)
        : _boards(boards), _sprites(sprites), _riders(riders) {}

    Task<> Load(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;

private:
    economy::IBoardService& _boards;
    ui::IUISpritesProvider& _sprites;
    const RiderCollection& _riders;
};

} // namespace kestrel::run
