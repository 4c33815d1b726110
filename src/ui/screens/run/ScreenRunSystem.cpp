/*
 * Carries the run's state from the ECS world to the screen over the track, and the pause button's
 * press back. Load fetches the screen, Init connects it to the world and to Pause, and Run hands
 * on sprites, run data, the player's state and the board events. Finding the player for the first
 * time is what activates the screen. When no screen could be loaded, Init and Run do nothing,
 * while Destroy still tears down the feedback.
 */
#include "ui/screens/run/ScreenRunSystem.h"

#include "economy/boards/BoardService.h"
#include "economy/perks/PerkContainer.h"
#include "economy/upgrades/UpgradeService.h"
#include "gamedata/DataTags.h"
#include "profile/PlayerProfile.h"
#include "run/character/CharacterComponents.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/RunEvents.h"
#include "run/flow/SharedData.h"
#include "run/perks/PerkComponents.h"
#include "run/pickups/PowerUps.h"
#include "run/player/MovementComponents.h"
#include "run/player/PlayerComponents.h"
#include "ui/library/UIRoot.h"
#include "ui/library/UISystem.h"
#include "ui/library/UIView.h"
#include "ui/screens/run/PerkIconsSystem.h"

namespace kestrel::run {

ScreenRunSystem::ScreenRunSystem(ui::UIViewHandle view, ui::UIScreenReference reference, const PerksCollection& perks,
                                 economy::IUpgradeService& upgradeService, economy::IBoardService& boardService,
                                 IGameModeService& gameModeService)
    : _view(std::move(view)),
      _reference(std::move(reference)),
      _perks(perks),
      _upgradeService(upgradeService),
      _boardService(boardService),
      _gameModeService(gameModeService) {}

Task<> ScreenRunSystem::Load(EcsSystems&) {
    // Without it a run plays with nothing over the track, and no button to pause it.
    _screen = co_await ui::UIViews::Get(_view).TryLoad<ScreenRun>(_reference);
    // Forgets the player of an earlier run, so that FindPlayer searches anew and sets up the
    // freshly loaded screen when it finds one.
    _player = {};
    if (_screen) {
        _feedback.PrewarmPools(*_screen);
    }
}

void ScreenRunSystem::Init(EcsSystems&) {
    if (_screen) {
        _screen->Init(World(), [this] { Pause(); });
    }
}

void ScreenRunSystem::Run(EcsSystems&) {
    if (!_screen) {
        return;
    }
    // Comes before the updates because a first find also activates the screen. Without a player
    // the rest still runs; only UpdateFromPlayer is left out.
    const std::optional<Entity> player = FindPlayer();
    for (const Entity entity : World().Filter<BoardSpriteUpdateComponent>()) {
        // Popping removes the component as it is read, so a sprite change is handled once and not
        // again in the next frame.
        const std::shared_ptr<Sprite> sprite = World().Pop<BoardSpriteUpdateComponent>(entity)->Sprite;
        // Decoded while the frame's other work goes on, rather than where the drawing first asks for it.
        _feedback.Prefetch(sprite);
        _screen->SetBoardSprite(sprite);
    }
    _feedback.Update(World(), *_shared);
    _screen->UpdateRunData(_shared->Run);
    if (player) {
        UpdateFromPlayer(*player);
    }
    for (const BoardStateChangeEvent& event : _shared->Events.All<BoardStateChangeEvent>()) {
        _screen->OnBoardEvent(event);
    }
    for (const AddExtraBoardEvent& event : _shared->Events.All<AddExtraBoardEvent>()) {
        _screen->OnBadgeEvent(event.Activate);
    }
}

void ScreenRunSystem::Destroy(EcsSystems&) {
    _feedback.TearDown();
    if (_screen) {
        // The screen needs the timeline events for its own clean-up, so this has to come before
        // the unload, which also empties `_screen`.
        _screen->Destroy(_shared->TimelineEvents);
        ui::UIViews::Get(_view).Unload(std::exchange(_screen, {}));
    }
}

// Answers from the remembered entity while that still unpacks. Otherwise it searches, and a find
// activates the screen and fills in the perk icons, work that should not be repeated every frame.
// It uses `_screen` unchecked, so the caller must have made sure there is one.
std::optional<Entity> ScreenRunSystem::FindPlayer() {
    if (const auto known = _player.Unpack()) {
        return known;
    }
    const Entity player = World().FirstEntityWithComponent<BoardChargeComponent, PlayerReferencesComponent>();
    if (player == NoEntity) {
        return std::nullopt;
    }
    // Stored before the perk sprites are set, because that call is given the packed handle.
    _player = World().PackWithWorld(player);
    _screen->SetActive(true);
    _screen->PerkOverviews().SetPerkSprites(_player, GetRiderPerkOverviews(), GetBoardPerkOverview());
    return player;
}

void ScreenRunSystem::UpdateFromPlayer(Entity player) {
    EcsWorld& world = World();
    // Stands in for a player without a feedback component, so that UpdateBoard gets a value either
    // way.
    BoardFeedbackComponent noFeedback;
    auto* feedback = world.Find<BoardFeedbackComponent>(player);
    _screen->UpdateBoard(world.GetOrFallback<BoardChargeComponent>(player), feedback ? *feedback : noFeedback);

    for (const PowerUp& powerUp : PowerUps()) {
        // A power-up without a time function has no countdown to show and is skipped.
        if (powerUp.Time != nullptr) {
            const PowerUpTime time = powerUp.Time(world, player);
            _screen->UpdatePowerup(powerUp.Tag, time.Left, time.Duration);
        }
    }

    // Get needs no check here: FindPlayer picks an entity that has this component.
    const Vec3 position = world.Get<PlayerReferencesComponent>(player).SceneObject->Position();
    _screen->UpdatePlayerAnchor(ui::UIRoot::ProjectWorldCoordinate(position));
    _screen->SetupSecretStarUI(world.Has<SecretStarDoublerPerkComponent>(player));
    if (world.Has<IncreaseBatteryDurationPerkComponent>(player)) {
        _screen->SetBatteryBadge(true);
    }
}

void ScreenRunSystem::Pause() {
    // Before the run proper there is no pause screen, and so nothing that would bring the sound back.
    if (_shared->State.Current != GameState::Run || _movement.IsDying(World().FirstEntityWithComponent<Player>())) {
        return;
    }
    // Nor is there one when its screen could not be loaded.
    const auto& screens = World().FirstComponentOrThrow<ui::UIComponent>().DatatagToScreen;
    // Tested before anything is pushed, so a refused pause leaves no event behind and the profile
    // untouched.
    if (!screens.contains(DataTags::Screens::PauseScreen)) {
        return;
    }
    World().FirstComponentOrThrow<EventComponent<ui::UIScreenEvent>>().Push(
        {DataTags::Screens::PauseScreen, true, true});
    // The profile takes in the run so far at the pause, not only at the run's end.
    _shared->Profile->ProgressionProfile().UpdateFromRun(_shared->Run, false);
    _shared->Events.Push(GamePausedEvent());
}

// A perk without an icon still gets its overview, with a null sprite, so the list keeps one entry
// per perk.
PerkOverviewsUI::Overview ScreenRunSystem::OverviewOf(DataTag perk, int level) const {
    const auto& icons = RunPerkIcons();
    const auto icon = icons.find(perk);
    return {economy::PerkContainer::GetPerk(perk).IsUnlocked(_perks, level),
            icon == icons.end() ? nullptr : icon->second};
}

std::vector<PerkOverviewsUI::Overview> ScreenRunSystem::GetRiderPerkOverviews() const {
    // This one level decides for every perk in the list whether it shows as unlocked; the entries
    // keep the order of GetSortedPerks.
    const int level = _shared->Profile->RidersProfile().GetRiderLevel(_gameModeService.Intent().Rider);
    std::vector<PerkOverviewsUI::Overview> overviews;
    for (const DataTag perk :
         economy::PerkContainer::GetSortedPerks(_upgradeService.GetSelectedUpgradableRider().Perks, _perks)) {
        overviews.push_back(OverviewOf(perk, level));
    }
    return overviews;
}

PerkOverviewsUI::Overview ScreenRunSystem::GetBoardPerkOverview() const {
    const DataTag perk = _boardService.GetPlayerSelectedBoardData().Perk;
    // A board may have no perk; the default overview then spares a lookup for DataTag::None.
    return perk == DataTag::None ? PerkOverviewsUI::Overview()
                                 : OverviewOf(perk, _boardService.GetSelectedBoardProfile().Level);
}

} // namespace kestrel::run
