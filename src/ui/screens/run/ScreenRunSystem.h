/*
 * Declares the system that stands between the run's world and its screen. Its phases share
 * `_screen`, which Load fills and Destroy empties, and `_player`, which remembers the entity that
 * Run reads from. The private helpers gather what the screen is given and answer its pause button.
 */
#pragma once

#include "core/ecs/SystemPhases.h"
#include "engine/ecs/Ecs.h"
#include "run/player/MovementHelper.h"
#include "ui/library/UIViewHandle.h"
#include "ui/screens/run/FeedbackSpawner.h"

namespace kestrel::economy {
class IBoardService;
class IUpgradeService;
} // namespace kestrel::economy

namespace kestrel::gamedata {
struct PerksCollection;
}

namespace kestrel::run {

class IGameModeService;

/// Loads the run screen at home, so that it is ready when a run starts, feeds it, and unloads it at clean-up.
class ScreenRunSystem final : public IEcsLoadSystem,
                              public IEcsInitSystem,
                              public IEcsRunSystem,
                              public IEcsDestroySystem {
public:
    ScreenRunSystem(ui::UIViewHandle view, ui::UIScreenReference reference, const PerksCollection& perks,
                    economy::IUpgradeService& upgradeService, economy::IBoardService& boardService,
                    IGameModeService& gameModeService);

    Task<> Load(EcsSystems& systems) override;
    void Init(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;

private:
    // More than a lookup: a fresh find also activates the screen and sets its perk icons.
    std::optional<Entity> FindPlayer();
    void UpdateFromPlayer(Entity player);
    void Pause();
    [[nodiscard]] std::vector<PerkOverviewsUI::Overview> GetRiderPerkOverviews() const;
    [[nodiscard]] PerkOverviewsUI::Overview GetBoardPerkOverview() const;
    [[nodiscard]] PerkOverviewsUI::Overview OverviewOf(DataTag perk, int level) const;

    ui::UIViewHandle _view;
    ui::UIScreenReference _reference;
    // Held by reference, like the three services after it, so all four must outlive the system.
    const PerksCollection& _perks;
    economy::IUpgradeService& _upgradeService;
    economy::IBoardService& _boardService;
    IGameModeService& _gameModeService;
    EcsShared<SharedData> _shared{this};
    MovementHelper _movement{this};
    // Empty before Load, after Destroy and when loading failed, so each phase checks it before
    // use.
    Ref<ScreenRun> _screen;
    FeedbackSpawner _feedback{"ScreenRunSystem"};
    // While this is empty, the next FindPlayer searches the world.
    PackedEntityWithWorld _player;
};

} // namespace kestrel::run
