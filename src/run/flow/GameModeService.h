#pragma once

#include "core/logging/Log.h"
#include "engine/ecs/Ecs.h"
#include "run/flow/IGameModeService.h"
#include "run/track/scheduling/SchedulersProvider.h"

namespace kestrel::economy {
class IRiderService;
}
namespace kestrel::ui {
class UITransition;
}

namespace kestrel::run {

struct SharedData;

/// An entry that cannot build its schedulers fails before the screen is covered, and leaves the intent as it was.
class GameModeService final : public IGameModeService, public std::enable_shared_from_this<GameModeService> {
public:
    GameModeService(Log logger, EcsWorld& world, std::shared_ptr<IRandomizer> randomizer,
                    economy::IRiderService& riderService, net::IRemoteContentService& remoteContentService,
                    profile::IProfileService& profileService, std::shared_ptr<ISchedulersProvider> schedulers,
                    std::shared_ptr<PlayerMovementConfig> movement, std::shared_ptr<PickupSpawnConfig> pickups,
                    std::shared_ptr<ui::UITransition> transition, const SharedData* shared = nullptr);

    [[nodiscard]] GameIntent Intent() const override { return _intent.Get(); }
    void EnterInfiniteGameMode() override;
    Task<> EnterInfiniteGameModeAsync() override;
    void EnterFiniteGameMode(FiniteGameModeSettings settings) override;
    Task<> EnterFiniteGameModeAsync(FiniteGameModeSettings settings) override;
    GameIntent PrepareFiniteGameMode(FiniteGameModeSettings settings) override;
    void EnterPreparedGameMode(GameIntent intent) override;
    void EnterTestlabGameMode(TestlabGameModeSettings settings) override;
    Task<> EnterTestlabGameModeAsync(TestlabGameModeSettings settings) override;

    [[nodiscard]] GameIntent PrepareInfiniteDefaultGameIntent();
    /// The track of the debug settings' scheduling override; nothing when the override is off or cannot be built.
    [[nodiscard]] std::optional<GameIntent> TryPrepareInfiniteDebugGameIntent();
    Task<> EnterGameModeAsync(GameIntent configIntent);

private:
    [[nodiscard]] GameIntent PrepareSequentialIntent(GameMode mode, DataTag rider,
                                                     const SchedulerSequentialParameters& track, IRandomizer& seeds);
    [[nodiscard]] GameIntent MakeIntent(GameMode mode, DataTag rider, const RunSchedulers& schedulers) const;
    Task<> LogFailureOf(Task<> entry, std::string what);

    Log _logger;
    std::shared_ptr<IRandomizer> _randomizer;
    economy::IRiderService& _riderService;
    SchedulerBuildContext _context;
    std::shared_ptr<ISchedulersProvider> _schedulers;
    std::shared_ptr<PlayerMovementConfig> _movement;
    std::shared_ptr<PickupSpawnConfig> _pickups;
    std::shared_ptr<ui::UITransition> _transition;
    EcsSingleton<GameIntent> _intent;
    const SharedData* _shared; ///< For its debug settings, which a reset replaces; may be null.
};

/// Prepares the next endless run when its state begins.
class ConfigureGameForInfiniteRun final : public IEcsInitSystem {
public:
    explicit ConfigureGameForInfiniteRun(IGameModeService& gameModeService) : _gameModeService(gameModeService) {}

    void Init(EcsSystems&) override { _gameModeService.EnterInfiniteGameMode(); }

private:
    IGameModeService& _gameModeService;
};

} // namespace kestrel::run
