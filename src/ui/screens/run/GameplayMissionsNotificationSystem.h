#pragma once

#include "core/pools/Pool.h"
#include "engine/canvas/graphics/Sprite.h"
#include "engine/ecs/Ecs.h"
#include "run/flow/SharedData.h"
#include "run/missions/MissionComponents.h"
#include "ui/screens/run/ScreenMissionNotification.h"

namespace kestrel::core {
class IContext;
}

namespace kestrel::run {

/// Pops up a run's mission progress and completions, one at a time, completions first. A pop-up stays 2 s, or 0.35 s
/// when others wait, and then leaves through a 1 s animation. Until the screen has loaded the missions keep their
/// marks, so no crossing is lost.
class GameplayMissionsNotificationSystem final : public IEcsInitSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    static constexpr float MinimumActivationTime = 0.35f;
    static constexpr float MaxActivationTime = 2.0f;
    static constexpr float AbortToDeleteDuration = 1.0f;

    GameplayMissionsNotificationSystem();

    void Init(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;
    /// Puts the widgets away and deletes the run's queue; what still waits is dropped.
    void Destroy(EcsSystems& systems) override;

    [[nodiscard]] Entity CreateNewNotification(const MissionComponent& mission, int thresholdSurpassed,
                                               bool isComplete);

private:
    [[nodiscard]] MissionNotificationQueueComponent* Queue() const;
    bool SetScreen();
    void QueueNewNotifications(MissionNotificationQueueComponent& queue);
    void GrabAndActivateFromQueue(MissionNotificationQueueComponent& queue);
    void ActivateNotificationFromQueue(Entity notification);
    void AbortActiveNotification();
    void UpdateActive(const MissionNotificationQueueComponent& queue);
    void RemoveAborted();

    EcsShared<SharedData> _shared{this};
    EcsFilter<MissionComponent, MissionProgressedComponent> _progressed{this};
    EcsFilter<MissionNotificationComponent, MissionNotificationActive> _active{this};
    EcsFilter<MissionNotificationComponent, MissionNotificationAborted> _aborted{this};
    EcsFilter<ui::UIScreenInstance<ScreenMissionNotification>> _screens{this, "ui"};
    std::shared_ptr<Pool> _pool;
    Ref<ScreenMissionNotification> _screenRun;
    Ref<IContext> _context;
    /// The pop-up's pictures, decoded ahead and held for every size that it grows through until the run is over: the
    /// first pop-up of a run decoded its icons in the frame that showed it, and its tick again as it grew.
    std::vector<std::shared_ptr<Sprite>> _prefetched;
    PackedEntity _queue; ///< Of this run; held only with its generation, as the world reuses ids.
};

} // namespace kestrel::run
