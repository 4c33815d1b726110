#include "core/ecs/SystemPhases.h"
#include "engine/assets/Assets.h"
#include "run/missions/MissionComponents.h"
#include "ui/library/UIScreenTable.h"
#include "ui/screens/run/GameplayMissionsNotificationSystem.h"
#include "ui/support/MenuFixture.h"

namespace kestrel::run {
namespace {

using Pop = GameplayMissionsNotificationSystem;
constexpr float Step = 0.05f;

/// The run's pop-ups on the shipped screen, with missions made by hand, in frames of 50 ms.
class MissionPopups : public ui::Menus {
protected:
    MissionPopups() {
        const auto screens = PerGame<Assets>().Load<ui::UIScreenTable>("ui/Layouts");
        ui::UILayouts::Configure(*_ui, screens->Configuration(DataTags::Layouts::InRun));
        _run.AddWorld(*_ui, "ui").Add(_popups);
        _run.Inject().Prepare().Init();
        _shared->Time.Delta = Step;
    }

    Entity Mission(int previous, int amount, gamedata::MissionNotificationType type, int threshold) {
        gamedata::GameplayMissionData data;
        data.AmountToComplete = amount;
        data.Notifications = {{type, threshold}};
        const Entity entity = _world->NewEntity();
        _world->Add(entity, MissionComponent{.Id = DataTag(entity + 1),
                                             .PreviousProgress = previous,
                                             .AmountToComplete = amount,
                                             .NotificationRules = MissionsHelper::GetNotificationRules(data, previous),
                                             .Description = "Collect coins"});
        return entity;
    }
    void Progress(Entity mission, int inRun) {
        _world->Get<MissionComponent>(mission).InRunProgress = inRun;
        _world->GetOrAdd<MissionProgressedComponent>(mission);
    }
    void Frame() {
        Frames(1, Step);
        _run.Run();
    }
    /// Frames until `done`, and the seconds that they took.
    float Until(const std::function<bool()>& done) {
        int frames = 0;
        for (; !done() && frames < 200; ++frames) {
            Frame();
        }
        return static_cast<float>(frames) * Step;
    }
    int Active() { return _world->Filter<MissionNotificationComponent, MissionNotificationActive>().Count(); }
    int Aborted() { return _world->Filter<MissionNotificationComponent, MissionNotificationAborted>().Count(); }
    int Notifications() { return _world->Filter<MissionNotificationComponent>().Count(); }
    const MissionNotificationComponent& Shown() {
        return _world->Get<MissionNotificationComponent>(
            _world->Filter<MissionNotificationComponent, MissionNotificationActive>().First());
    }
    int Queues() { return _world->Filter<MissionNotificationQueueComponent>().Count(); }

    std::shared_ptr<Pop> _popups = std::make_shared<Pop>();
    EcsSystems _run{*_world, _shared};
};

TEST_F(MissionPopups, WaitForTheScreenThenShowOneAtATimeCompletionsFirst) {
    using enum gamedata::MissionNotificationType;
    const Entity coins = Mission(0, 50, Percentage, 50);
    const Entity jumps = Mission(0, 10, Value, 4);
    Progress(coins, 30);
    Progress(jumps, 10); // completes
    _run.Run();          // the screen is still loading: the marks stay
    EXPECT_EQ(Notifications(), 0);
    EXPECT_GT(Until([&] { return Active() == 1; }), 0);
    EXPECT_TRUE(Shown().IsCompleted);
    EXPECT_EQ(Shown().Progress, 10);
    EXPECT_THAT(Texts(), testing::IsSupersetOf({"Collect coins", "10 / 10"}));

    // The second waits, so the first leaves after 0.35 s, and the second comes in the frame after.
    EXPECT_NEAR(Until([&] { return Aborted() == 1; }), Pop::MinimumActivationTime, Step);
    EXPECT_EQ(Active(), 0);
    Frame();
    ASSERT_EQ(Active(), 1);
    EXPECT_FALSE(Shown().IsCompleted);
    EXPECT_EQ(Shown().Progress, 25) << "the threshold's value, not the progress";
    // The first is gone 1 s after its abort began; the second, alone, stays its 2 s and leaves in 1 s.
    const float firstGone = Until([&] { return Aborted() == 0; });
    EXPECT_NEAR(firstGone + Step, Pop::AbortToDeleteDuration, Step);
    EXPECT_NEAR(firstGone + Until([&] { return Active() == 0; }), Pop::MaxActivationTime, 2 * Step);
    EXPECT_NEAR(Until([&] { return Notifications() == 0; }), Pop::AbortToDeleteDuration, 2 * Step);
    EXPECT_THAT(Texts(), testing::Not(testing::Contains("Collect coins")));
}

TEST_F(MissionPopups, TheRunsQueueIsDeletedWithTheRun) {
    EXPECT_EQ(Queues(), 1);
    for (int run = 0; run < 3; ++run) {
        EcsSystemsExtensions::DestroyWithoutClear(_run);
        EXPECT_EQ(Queues(), 0);
        _run.Init();
        EXPECT_EQ(Queues(), 1);
    }
}

} // namespace
} // namespace kestrel::run
