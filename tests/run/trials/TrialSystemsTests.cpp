/*
 * Drives the systems of a trial run one at a time and checks the events, timelines and scene
 * objects they leave behind. Each test hands one system to Start, sets up the intent or the
 * entities it reads, and then runs frames. The intent lives on a single entity, so a change of
 * mode edits the same component and keeps the rest of its state.
 */
#include "gamedata/DataTags.h"
#include "run/SystemsFixture.h"
#include "run/flow/GameIntent.h"
#include "run/flow/RunEvents.h"
#include "run/timeline/TimelineEvents.h"
#include "run/track/objects/LevelObjectComponents.h"
#include "run/trials/TrialSystems.h"
#include "run/triggers/TriggerComponents.h"
#include "trials/ITrialsService.h"

namespace kestrel::run {
namespace {

namespace DataTags = gamedata::DataTags;

/// Counts the refreshes.
class Refreshes final : public trials::NullTrialsService {
public:
    // The answer is false so that nothing further follows from a refresh; the number of calls is
    // what the test reads.
    bool TryRefreshTrials() override {
        ++Count;
        return false;
    }
    int Count = 0;
};

struct TrialSystems : SystemsFixture {
    GameIntent& Intent(GameMode mode) {
        // A later call finds the same component, so flags set earlier survive a change of mode.
        // The first test relies on this: it sets all three flags once and afterwards touches
        // LevelReady alone.
        GameIntent& intent = _world.GetOrAdd<GameIntent>(_intent);
        intent.Mode = mode;
        return intent;
    }
    Entity TriggeredFinish() {
        // The finish is created already triggered, as if it had just been crossed.
        const Entity finish = _world.NewEntity();
        _world.Add<TrialEndComponent>(finish);
        _world.Add<TriggeredComponent>(finish);
        return finish;
    }
    int TrialEndTimelines() const {
        int count = 0;
        // Counts what the queue holds now, so a test that wants the count of one frame resets the
        // queue before it.
        for (const TimelineEvent& event : _shared.TimelineEvents.All<TimelineEvent>()) {
            count += event.Tag == DataTags::Timelines::TrialEnd ? 1 : 0;
        }
        return count;
    }

    Entity _intent = _world.NewEntity();
};

TEST_F(TrialSystems, HomeStartsAReadyTrialRunOnceAndRefreshesOnceASecond) {
    Refreshes trials;
    GameIntent& intent = Intent(GameMode::InfiniteRun);
    // With every flag set, the mode is the one thing left that can hold the start back.
    intent.State = {true, true, true};
    Start(std::make_shared<TrialHomeScreenFlowSystem>(trials));
    Frame();
    EXPECT_EQ(_shared.Events.Count<StateChangeEvent>(), 0) << "an endless run is home's own to start";

    Intent(GameMode::TrialRun).State.LevelReady = false;
    Frame();
    EXPECT_EQ(_shared.Events.Count<StateChangeEvent>(), 0) << "not before the level is ready";
    Intent(GameMode::TrialRun).State.LevelReady = true;
    Frame();
    EXPECT_EQ(_shared.Events.Last<StateChangeEvent>()->NextState, GameState::HomeToRun);
    // The level is still ready in this frame, so a count of zero shows that the request goes out
    // once and not on each ready frame.
    Frame();
    EXPECT_EQ(_shared.Events.Count<StateChangeEvent>(), 0);
    // Four frames of a quarter second each have passed, and each later four make one more second.
    EXPECT_EQ(trials.Count, 1);
    Frames(4);
    EXPECT_EQ(trials.Count, 2);
}

TEST_F(TrialSystems, TheFinishOfATrialRunPlaysTheTrialEndOncePerTrigger) {
    Start(std::make_shared<TrialEndSystem>());
    Intent(GameMode::InfiniteRun);
    const Entity finish = TriggeredFinish();
    Frame();
    EXPECT_EQ(TrialEndTimelines(), 0);
    EXPECT_TRUE(_world.Has<TriggeredComponent>(finish)) << "an endless run leaves the finishing line alone";

    Intent(GameMode::TrialRun);
    for (int trigger = 0; trigger < 2; ++trigger) {
        // The first pass finds the trigger that the endless run left in place. The second has to
        // add it again, because the system removed it in the first.
        _world.GetOrAdd<TriggeredComponent>(finish);
        _shared.TimelineEvents.ResetAll();
        Frame();
        EXPECT_EQ(TrialEndTimelines(), 1) << trigger;
        EXPECT_EQ(_shared.TimelineEvents.Last<AddTimelineAnimatorEvent>()->Tag, DataTags::Animation::Player);
        EXPECT_FALSE(_world.Has<TriggeredComponent>(finish));
    }
    // No trigger was added since the last one was consumed, so this frame must stay silent.
    _shared.TimelineEvents.ResetAll();
    Frame();
    EXPECT_EQ(TrialEndTimelines(), 0);
}

TEST_F(TrialSystems, AtTheEndEveryCrewIsShownAndTheRiderStandsAtTheLast) {
    Start(std::make_shared<TrialRunOverSystem>());
    const Ref<SceneObject> rider = SceneObject::Create("Rider");
    _world.Get<PlayerReferencesComponent>(_player).SceneObject = rider;
    std::vector<TrialCrew> crews;
    // The crews stand at x 3 and then -4, so the rider's expected place, (-4, 0, 100), tells the
    // last from the first. They begin with no scale and a camera switched off, which makes the
    // change visible.
    for (const float x : {3.0f, -4.0f}) {
        TrialCrew crew{SceneObject::Create("Crew"), SceneObject::Create("Camera")};
        crew.Crew->SetPosition(Vec3(x, 0, 100));
        crew.Crew->SetLocalScale(Vec3(0, 0, 0));
        crew.CrewCloseUpCamera->SetActive(false);
        // The component is a copy, but its references point to the same objects, so `crews` shows
        // what the system did to them.
        _world.Add<TrialCrew>(_world.NewEntity()) = crew;
        crews.push_back(crew);
    }
    Frame();
    EXPECT_FALSE(crews[0].CrewCloseUpCamera->ActiveSelf()) << "nothing before the end-of-run position";

    const Entity positioned = _world.NewEntity();
    // Pushing the event is the signal the system waits for. It is expected to use the event up in
    // the same frame, as the last check shows.
    _world.Add<core::EventComponent<EndRunPositionEvent>>(positioned).Push();
    Frame();
    for (const TrialCrew& crew : crews) {
        EXPECT_TRUE(crew.CrewCloseUpCamera->ActiveSelf());
        EXPECT_EQ(crew.Crew->LocalScale(), Vec3(1, 1, 1));
        EXPECT_EQ(crew.Crew->Layer(), engine::Layers::Character);
    }
    EXPECT_EQ(rider->Position(), Vec3(-4, 0, 100));
    EXPECT_EQ(rider->Layer(), engine::Layers::Character);
    EXPECT_TRUE(_world.Get<core::EventComponent<EndRunPositionEvent>>(positioned).Empty());
}

} // namespace
} // namespace kestrel::run
