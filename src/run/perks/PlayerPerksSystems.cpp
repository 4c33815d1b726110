/*
 * Gives each player its perks and then forwards perk reports to the screen, both from the same
 * Run. Activation waits for PerksShown and leaves PerksInitialized behind, so it happens once per
 * player. Reports arrive as event components on any entity and are removed after reading.
 */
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

namespace kestrel::run {

namespace PerkContainer = economy::PerkContainer;

std::vector<DataTag> PerksOfRun(economy::IBoardService& boards, const RiderCollection& riders, DataTag rider) {
    // A copy, so that adding the board's perk does not change the rider's own list.
    std::vector<DataTag> perks = RiderCollectionHelper::GetRiderOrDefault(riders.Riders, rider).Perks;
    if (const DataTag boardPerk = boards.GetPlayerSelectedBoardData().Perk; boardPerk != DataTag::None) {
        perks.push_back(boardPerk);
    }
    return perks;
}

void PlayerPerksRunSystem::Run(EcsSystems& systems) {
    SharedData& shared = systems.Shared<SharedData>();
    for (const Entity player : World().Filter<PlayerReferencesComponent, PerksShown, Without<PerksInitialized>>()) {
        // Marks the player before giving the perks, which takes it out of the filter for later
        // frames. UsePerk appends and adds, so a second round would count perks twice.
        World().Add<PerksInitialized>(player);
        ActivatePerks(player, shared);
    }
    for (const Entity carrier : World().Filter<EventComponent<PerkTriggeredEvent>>()) {
        for (const PerkTriggeredEvent event : World().Get<EventComponent<PerkTriggeredEvent>>(carrier).All()) {
            // Not for a perk of an earlier run that acted in its last frame.
            const DataTag rider = World().FirstComponentOrFallback<GameIntent>().Rider;
            if (std::ranges::count(PerksOfRun(_boards, _riders, rider), event.PerkDataTag) > 0) {
                shared.Events.Push(ShowPerkTriggerOnUIEvent{event.PerkDataTag});
            }
        }
        // Removed once read, or the same report would reach the screen again in the next frame.
        World().Del<EventComponent<PerkTriggeredEvent>>(carrier);
    }
}

void PlayerPerksRunSystem::ActivatePerks(Entity player, SharedData& shared) {
    const int riderLevel = shared.Profile->RidersProfile().GetRiderLevel(shared.Run.Rider);
    for (const DataTag perk : RiderCollectionHelper::GetRiderOrDefault(_riders.Riders, shared.Run.Rider).Perks) {
        UseIfUnlocked(perk, player, riderLevel);
    }
    // The board's perk is unlocked and scaled by the board's level, independently of the rider's.
    UseIfUnlocked(_boards.GetPlayerSelectedBoardData().Perk, player, _boards.GetSelectedBoardProfile().Level);
}

void PlayerPerksRunSystem::UseIfUnlocked(DataTag tag, Entity player, int level) {
    // A tag that no perk is registered for gives null and is skipped.
    if (const economy::IPerk* perk = PerkContainer::TryGetPerk(tag); perk && perk->IsUnlocked(_perks, level)) {
        UsePerk(tag, _perks, World(), player, level);
    }
}

} // namespace kestrel::run
