/*
 * Carries each mission through a run as an entity with a `MissionComponent`, whose `InRunProgress`
 * gathers what the run adds. Registration creates the entities and initializes their properties,
 * and the frame update counts. At the end, the end-of-run progress has to be added before
 * `GameplayMissionsProgressUpdateSystem` runs, because that one hands the sum over and removes the
 * component. The cleanup comes last, for whatever still carries one.
 */
#include "run/missions/GameplayMissionsSystems.h"

#include "economy/unlocks/UnlockService.h"
#include "gamedata/DataTags.h"
#include "missions/IMissionsService.h"
#include "profile/ProfileService.h"

namespace kestrel::run {
namespace {

int SumProgressInRun(MissionComponent& mission) {
    int sum = 0;
    for (const auto& property : mission.ProgressionProperties) {
        // Saturating, so a huge total stays at the limit instead of wrapping to a negative number,
        // which would make a finished mission look unfinished.
        sum = SaturatingSum(sum, property->ProgressInRun());
    }
    return sum;
}

} // namespace

void RegisterGameplayMissionsSystem::AddGameplayMissionService(missions::IGameplayMissionsService& missionsService) {
    // Not owned: the service has to outlive this system. It must be added before `Init`, and
    // adding it twice would give its missions two entities each.
    _services.push_back(&missionsService);
}

std::vector<MissionComponent> RegisterGameplayMissionsSystem::CreateMissionComponents() const {
    std::vector<MissionComponent> components;
    for (missions::IGameplayMissionsService* service : _services) {
        for (const auto& mission : service->GetInProgressMissions()) {
            const gamedata::GameplayMissionData& data = mission->Data;
            const DataTag id = mission->Id();
            components.push_back({
                .Id = id,
                .ProgressionProperties = MissionsHelper::GetProgressProperties(data),
                .ConditionProperties = MissionsHelper::GetConditionProperties(data),
                .PreviousProgress = mission->Progress.Progress,
                .InRunProgress = 0,
                .AmountToComplete = data.AmountToComplete,
                .NotificationRules = MissionsHelper::GetNotificationRules(data, mission->Progress.Progress),
                .Description = MissionsHelper::GetLocalizedNotificationDescription(data),
                .CompleteInOneRun = data.CompleteInOneRun,
                .AddMissionProgress =
                    [service](DataTag missionId, int progress, bool write) {
                        // The lambda holds the bare service pointer, so the service must also
                        // outlive the components made here.
                        service->AddMissionProgress(missionId, progress, write);
                    },
            });
        }
    }
    return components;
}

void RegisterGameplayMissionsSystem::Init(EcsSystems& systems) {
    profile::PlayerProfile& profile = _profileService.PlayerProfile();
    const bool unlocked =
        economy::UnlocksCollectionHelper::IsUnlocked(_unlocks, DataTags::UnlockEntries::MainlineMissions, profile) ||
        economy::UnlocksCollectionHelper::IsUnlocked(_unlocks, DataTags::UnlockEntries::DailyMissions, profile);
    // Without entities the later systems have nothing to walk, so they need no unlock check of
    // their own.
    if (!unlocked) {
        return;
    }
    EcsWorld& world = systems.World();
    RunData& run = _shared->Run;
    for (MissionComponent& component : CreateMissionComponents()) {
        const Entity entity = world.NewEntity();
        // From here on the stored component is used, as the local one has been moved from.
        MissionComponent& mission = world.Add(entity, std::move(component));
        const auto amount = static_cast<float>(mission.AmountToComplete);
        for (const auto& property : mission.ConditionProperties) {
            property->Initialize(systems, run, amount);
        }
        for (const auto& property : mission.ProgressionProperties) {
            property->Initialize(systems, run, amount);
        }
    }
}

// A mission without properties passes. Since asking has side effects, call this once per step and
// keep the answer.
bool EvaluateMissionGate(MissionComponent& mission, EcsSystems& systems, RunData& run) {
    const auto amount = static_cast<float>(mission.AmountToComplete);
    // Every property is asked, also after one said no, as asking moves its tracking on.
    bool open = true;
    for (const auto& property : mission.ConditionProperties) {
        // The call stands to the left of `&&`; the other way round it would be skipped as soon as
        // `open` is false.
        open = property->IsActive(systems, run, amount) && open;
    }
    for (const auto& property : mission.ProgressionProperties) {
        open = property->IsActive(systems, run, amount) && open;
    }
    return open;
}

void GameplayMissionsUpdateSystem::Run(EcsSystems& systems) {
    EcsWorld& world = _missions.World();
    for (const Entity entity : _missions) {
        MissionComponent& mission = world.Get<MissionComponent>(entity);
        // A complete mission is skipped before its gate is asked, so its properties are no longer
        // tracked by this system.
        if (mission.IsComplete() || !EvaluateMissionGate(mission, systems, _shared->Run)) {
            continue;
        }
        // The last step may overshoot: with 8 stored, 10 needed and 3 gained, `Progress()` is 11,
        // and the next frame skips the mission.
        mission.InRunProgress = SaturatingSum(mission.InRunProgress, SumProgressInRun(mission));
        // The mark is set whenever the gate held, even if the sum was 0. `GetOrAdd` accepts a mark
        // that is still there.
        world.GetOrAdd<MissionProgressedComponent>(entity);
    }
}

void EndRunGameplayMissionsUpdateSystem::Init(EcsSystems& systems) {
    EcsWorld& world = _missions.World();
    for (const Entity entity : _missions) {
        MissionComponent& mission = world.Get<MissionComponent>(entity);
        // Complete missions are not skipped here, unlike in the frame update, so their progress
        // can still grow.
        if (!EvaluateMissionGate(mission, systems, _shared->Run)) {
            continue;
        }
        for (const auto& property : mission.ProgressionProperties) {
            mission.InRunProgress =
                SaturatingSum(mission.InRunProgress, property->ProgressEndRun(systems, _shared->Run));
        }
    }
}

void GameplayMissionsProgressUpdateSystem::Init(EcsSystems&) {
    EcsWorld& world = _missions.World();
    for (const Entity entity : _missions) {
        const MissionComponent& mission = world.Get<MissionComponent>(entity);
        // A mission for one run with nothing stored and 10 needed hands over nothing at 7, but all
        // of it at 10. Other missions hand over any amount. The function is tested because calling
        // an empty `std::function` throws.
        if ((!mission.CompleteInOneRun || mission.IsComplete()) && mission.AddMissionProgress) {
            // `false` leaves the writing to the single call after the loop.
            mission.AddMissionProgress(mission.Id, mission.InRunProgress, false);
        }
        // `mission` refers to this component, so it must not be read after the removal. Were the
        // component kept, a second pass would hand over the same progress again.
        world.Del<MissionComponent>(entity);
    }
    _profileService.WriteIfDirty();
}

void EndRunCleanupMissionEntitiesSystem::Init(EcsSystems& systems) {
    EcsWorld& world = systems.World();
    // Missions already handed over have lost their component and do not match; finding none is
    // fine.
    for (const Entity entity : world.Filter<MissionComponent>()) {
        world.DelEntity(entity);
    }
    // Matches pop-ups at any stage, whether queued, on screen or leaving.
    for (const Entity entity : world.Filter<MissionNotificationComponent>()) {
        world.DelEntity(entity);
    }
}

} // namespace kestrel::run
