#pragma once
// Gameplay missions in a run: they become entities when the run is prepared, count frame by frame while it lasts, and
// hand their progress to their families when it is over, with one profile write. A run that never reaches its end
// (the game killed, or stopped) counts nothing.

#include "run/flow/SharedData.h"
#include "run/missions/MissionComponents.h"

#include <vector>

namespace kestrel::economy {
struct UnlocksCollectionConfig;
}

namespace kestrel::missions {
class IGameplayMissionsService;
}

namespace kestrel::profile {
class IProfileService;
}

namespace kestrel::run {

/// Makes an entity for every mission in progress of each family given, when either missions unlock holds.
class RegisterGameplayMissionsSystem final : public IEcsInitSystem {
public:
    RegisterGameplayMissionsSystem(profile::IProfileService& profileService,
                                   const economy::UnlocksCollectionConfig& unlocks)
        : _profileService(profileService), _unlocks(unlocks) {}

    /// Registration order is the order of the entities.
    void AddGameplayMissionService(missions::IGameplayMissionsService& missionsService);
    [[nodiscard]] std::vector<MissionComponent> CreateMissionComponents() const;
    void Init(EcsSystems& systems) override;

private:
    EcsShared<SharedData> _shared{this};
    profile::IProfileService& _profileService;
    const economy::UnlocksCollectionConfig& _unlocks;
    std::vector<missions::IGameplayMissionsService*> _services;
};

/// Asks every condition, then every progress property once; the gate holds when all answered true.
[[nodiscard]] bool EvaluateMissionGate(MissionComponent& mission, EcsSystems& systems, RunData& run);

/// Adds each frame's progress of the missions whose gate holds, and marks them for the pop-ups.
class GameplayMissionsUpdateSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;

private:
    EcsShared<SharedData> _shared{this};
    EcsFilter<MissionComponent> _missions{this};
};

/// What the run's end is worth, to every mission whose gate holds then.
class EndRunGameplayMissionsUpdateSystem final : public IEcsInitSystem {
public:
    void Init(EcsSystems& systems) override;

private:
    EcsShared<SharedData> _shared{this};
    EcsFilter<MissionComponent> _missions{this};
};

/// Hands the run's progress to the families and writes the profile once. A mission to be done in one run that fell
/// short loses the run's progress.
class GameplayMissionsProgressUpdateSystem final : public IEcsInitSystem {
public:
    explicit GameplayMissionsProgressUpdateSystem(profile::IProfileService& profileService)
        : _profileService(profileService) {}

    void Init(EcsSystems& systems) override;

private:
    profile::IProfileService& _profileService;
    EcsFilter<MissionComponent> _missions{this};
};

struct MissionNotificationComponent;

/// Deletes what is left of the run's missions and of their pop-ups.
class EndRunCleanupMissionEntitiesSystem final : public IEcsInitSystem {
public:
    void Init(EcsSystems& systems) override;

private:
};

} // namespace kestrel::run
