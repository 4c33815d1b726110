/*
 * Keeps one map of perk icons per game, filled when a run loads and read through RunPerkIcons.
 */
#include "ui/screens/run/PerkIconsSystem.h"

#include "engine/base/Runtime.h"
#include "run/flow/GameIntent.h"
#include "run/perks/PlayerPerksSystems.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::run {
namespace {

struct PerkIcons {
    std::map<DataTag, std::shared_ptr<Sprite>> Icons;
};

} // namespace

const std::map<DataTag, std::shared_ptr<Sprite>>& RunPerkIcons() {
    return PerGame<PerkIcons>().Icons;
}

Task<> PerkIconsSystem::Load(EcsSystems&) {
    auto& icons = PerGame<PerkIcons>().Icons;
    for (const DataTag perk : PerksOfRun(_boards, _riders, World().FirstComponentOrFallback<GameIntent>().Rider)) {
        // A perk listed twice just overwrites its own entry.
        icons[perk] = _sprites.GetSprite(_sprites.GetPerkSpriteReferences(perk));
    }
    co_return;
}

void PerkIconsSystem::Destroy(EcsSystems&) {
    // Clearing lets go of the sprites but keeps the map itself, so references from RunPerkIcons
    // stay valid.
    PerGame<PerkIcons>().Icons.clear();
}

} // namespace kestrel::run
