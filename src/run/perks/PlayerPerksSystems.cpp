#include "run/perks/PlayerPerksSystems.h"

#include "economy/boards/BoardService.h"
#include "economy/perks/PerkContainer.h"
#include "gamedata/Queries.h"
#include "profile/PlayerProfile.h"
#include "run/character/CharacterComponents.h"
#include "run/flow/GameIntent.h"
#include "run/flow/SharedData.h"
#include "run/perks/PerkEffects.h"
#include "run/perks/PerkEvents.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::run {

namespace PerkContainer = economy::PerkContainer;

Task<> PlayerPreparePerksSystem::Load(EcsSystems&) {
    const DataTag rider = World().FirstComponentOrFallback<GameIntent>().Rider;
    std::vector<DataTag> perks = RiderCollectionHelper::GetRiderOrDefault(_riders.Riders, rider).Perks;
    if (const DataTag boardPerk = _boards.GetPlayerSelectedBoardData().Perk; boardPerk != DataTag::None) {
        perks.push_back(boardPerk);
    }
    for (const DataTag perk : perks) {
        PerkContainer::PerkIconsMap()[perk] = _sprites.GetSprite(_sprites.GetPerkSpriteReferences(perk));
    }
    co_return;
}

void PlayerPreparePerksSystem::Destroy(EcsSystems&) {
    PerkContainer::PerkIconsMap().clear();
}

void PlayerPerksRunSystem::Run(EcsSystems& systems) {
    SharedData& shared = systems.Shared<SharedData>();
    for (const Entity player : World().Filter<PlayerReferencesComponent, PerksShown, Without<PerksInitialized>>()) {
        World().Add<PerksInitialized>(player);
        ActivatePerks(player, shared);
    }
    for (const Entity carrier : World().Filter<EventComponent<PerkTriggeredEvent>>()) {
        for (const PerkTriggeredEvent event : World().Get<EventComponent<PerkTriggeredEvent>>(carrier).All()) {
            // Without an icon for a perk of an earlier run that acted in its last frame.
            const auto& icons = PerkContainer::PerkIconsMap();
            if (const auto icon = icons.find(event.PerkDataTag); icon != icons.end()) {
                shared.Events.Push(ShowPerkTriggerOnUIEvent{event.PerkDataTag, icon->second});
            }
        }
        World().Del<EventComponent<PerkTriggeredEvent>>(carrier);
    }
}

void PlayerPerksRunSystem::ActivatePerks(Entity player, SharedData& shared) {
    const int riderLevel = shared.Profile->RidersProfile().GetRiderLevel(shared.Run.Rider);
    for (const DataTag perk : RiderCollectionHelper::GetRiderOrDefault(_riders.Riders, shared.Run.Rider).Perks) {
        UseIfUnlocked(perk, player, riderLevel);
    }
    UseIfUnlocked(_boards.GetPlayerSelectedBoardData().Perk, player, _boards.GetSelectedBoardProfile().Level);
}

void PlayerPerksRunSystem::UseIfUnlocked(DataTag tag, Entity player, int level) {
    if (const economy::IPerk* perk = PerkContainer::TryGetPerk(tag); perk && perk->IsUnlocked(_perks, level)) {
        UsePerk(tag, _perks, World(), player, level);
    }
}

} // namespace kestrel::run
