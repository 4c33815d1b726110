/*
 * Plays the rider through short fixture tracks and checks where his feet are, which state he holds
 * and what the run has counted. A test places pieces by their z, gives swipes at chosen z values
 * and plays on with RunTo, whose result tells whether the rider got that far alive. Most checks
 * therefore rest on distances: the gap between a swipe and an obstacle decides whether a move
 * clears it, grazes it or crashes. States such as Stumbling or Dying are read through Held, which
 * yields a null pointer when the rider is not in that state.
 */
#include "play/support/FixtureRun.h"
#include "run/flow/SharedData.h"

namespace kestrel::run {
namespace {

using testing::IsEmpty;

// The height of the rider's feet when he stands on the track. Expected peaks are written as a
// height above the track plus this value, so a jump of 3 is seen as 3.08.
constexpr float Ground = 0.08f;
// 4.2 + 0.08 = 4.28, the height of the feet on top of a train.
constexpr float Roof = 4.2f + Ground;
constexpr auto Object = [](std::string_view tag, float z, int lane = 0, float y = 0) {
    return TrackPiece::Object(tag, z, lane, y);
};

struct RiderPlay : testing::Test {
    // The fixture is built anew for each test, so every test starts from a freshly written save,
    // and it has to be written before a game is made from the folder.
    RiderPlay() { saves.WriteVeteran(); }

    SaveFolder saves;
};

// Lanes are 3 apart, so one swipe from the middle takes x from 0 to 3. The swipe at 22 comes while
// he is still on his way back to the middle and must return him to 3 without a stumble.
TEST_F(RiderPlay, ChangesLanesTurnsBackAndFlinchesAtTheEdge) {
    FixtureRun game(saves, {});
    game.RunTo(10);
    game.Swipe(SwipeDirection::Right);
    game.RunTo(20);
    EXPECT_FLOAT_EQ(game.Feet().x, 3);

    game.Key("Left");
    EXPECT_LT(game.Feet().x, 3) << "in the frame of the input";
    game.SwipeAt(22, "Right");
    game.RunTo(30);
    EXPECT_FLOAT_EQ(game.Feet().x, 3);
    EXPECT_FALSE(game.Held<Stumbling>());

    // He already stands in the outermost lane, so a further Right can only make him flinch. The
    // second flinch follows about 10 m after the first; two real stumbles are still fatal at 45 m
    // apart, as ASecondStumbleIsACrashUntilTheFirstHasPassed shows, so flinches must not add up
    // that way.
    for (const float z : {40.0f, 60.0f}) {
        game.Key("Right");
        EXPECT_TRUE(game.RunTo(z)) << "a flinch is never fatal";
        EXPECT_FLOAT_EQ(game.Feet().x, 3);
        // An assertion that ends the test, because the next line reads through the pointer.
        ASSERT_TRUE(game.Held<Stumbling>());
        EXPECT_TRUE(game.Held<Stumbling>()->IsFlinch);
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(RiderPlay, JumpsRollsAndDivesIntoARoll) {
    FixtureRun game(saves, {{Object("Level_Base_Blocker_Jump", 40), Object("Level_Base_Blocker_Roll", 70),
                             Object("Level_Base_Blocker_Roll", 110)}});
    game.RunTo(31);
    game.Swipe(SwipeDirection::Up);
    // PeakUntil plays on to z 60 and gives the greatest height on the way, so this line also
    // carries him over the blocker at 40.
    EXPECT_NEAR(game.PeakUntil(60), 3 + Ground, 0.1f);
    game.RunTo(65);
    game.Swipe(SwipeDirection::Down);
    EXPECT_TRUE(game.RunTo(90));

    // The jump at 97 is still in the air at 104, so Down starts a dive there instead of a roll.
    // The dive has to pass into a roll that is still held at 109, one metre before the blocker.
    game.SwipeAt(97, "Up");
    game.SwipeAt(104, "Down");
    EXPECT_TRUE(game.RunTo(109));
    EXPECT_TRUE(game.Held<Rolling>());
    EXPECT_TRUE(game.RunTo(130));
    EXPECT_FALSE(game.Held<Stumbling>());
}

// The rider runs up the ramp, along the train and off its end. A swipe counts shortly after he has
// left the roof, and one shortly before landing is kept until he can jump, but one in between is
// lost.
TEST_F(RiderPlay, AJumpMayComeAMomentEarlyOrLate) {
    const struct {
        const char* Name;
        float SwipeZ;
        bool Jumps;
    } cases[] = {
        {"just off the roof", 66.5f, true},
        {"in mid-fall", 70, false},
        {"just before landing", 73.5f, true},
    };
    for (const auto& [name, swipeZ, jumps] : cases) {
        FixtureRun game(saves, {{Object("Level_Base_Ramp_Normal", 40), TrackPiece::Train(50)}});
        game.SwipeAt(swipeZ, "Up");
        game.RunTo(79);
        // At z 79 a rider who did not jump is back at 0.08, while one who did is still well above
        // 1, so the height alone tells the cases apart.
        EXPECT_EQ(game.Feet().y > 1, jumps) << name;
    }
}

// The same track is played at 144, 30 and 4 frames a second. Long frames cover much ground in one
// step, and neither the ramp, the change of lanes between two roofs nor the drop at the end may go
// wrong because of it.
TEST_F(RiderPlay, RunsUpARampAndFromRoofToRoofWhateverTheFrameRate) {
    for (const double frame : {1.0 / 144, 1.0 / 30, 0.25}) {
        FixtureRun game(saves, {{Object("Level_Base_Ramp_Train", 30), TrackPiece::Train(45, 0, 3),
                                 TrackPiece::Train(60, 1, 5), Object("Level_Base_Blocker_Full", 170, 1)}});
        game.FrameSeconds = frame;
        game.SwipeAt(70, "Right");
        EXPECT_TRUE(game.RunTo(120)) << frame;
        EXPECT_NEAR(game.Feet().y, Roof, 0.01f) << frame;
        EXPECT_FALSE(game.Held<Stumbling>()) << frame;
        // In lane 1 he runs off the second train and meets the full blocker at 170. The crash is
        // wanted: his feet at 0.08 show that he had come down from the roof by then.
        EXPECT_FALSE(game.RunTo(175)) << frame;
        EXPECT_NEAR(game.Feet().y, Ground, 0.01f) << frame;
    }
}

TEST_F(RiderPlay, EachGlancingHitIsItsOwnKindOfStumble) {
    using enum StumbleHeight;
    // Each row pairs one obstacle with a swipe that is slightly too late or goes the wrong way, so
    // that the rider grazes it. Small changes to SwipeZ can turn a graze into a clean pass or a
    // crash.
    const struct {
        const char* Name;
        TrackPiece Obstacle;
        float SwipeZ;
        const char* Key;
        // The side of the rider that is struck, not the way he moves. In the front corner case he
        // swipes right out of the train's lane too late, and its corner catches him on the left.
        StumbleSide Side;
        StumbleDepth Depth;
        StumbleHeight Height;
        // 0 where he stays in or is thrown back to the middle lane, 3 where he completes the
        // change in spite of the hit.
        float EndX;
    } cases[] = {
        {"side", TrackPiece::Train(40, 1, 3), 60, "Right", StumbleSide::Right, StumbleDepth::None, Middle, 0},
        {"gap between cars", TrackPiece::Train(40, -1, 3), 66.5f, "Left", StumbleSide::Left, StumbleDepth::None, Middle,
         0},
        {"front corner", TrackPiece::Train(60), 58.2f, "Right", StumbleSide::Left, StumbleDepth::Front, Middle, 3},
        {"back corner", TrackPiece::Train(55, 1), 66.5f, "Right", StumbleSide::Right, StumbleDepth::Back, Middle, 3},
        {"feet", Object("Level_Base_Blocker_Jump", 60), 58.4f, "Up", StumbleSide::None, StumbleDepth::Front, Low, 0},
        {"head", Object("Level_Commercial_StaticGirder", 55, 0, 4.5f), 54, "Up", StumbleSide::None, StumbleDepth::Front,
         High, 0},
    };
    for (const auto& hit : cases) {
        SCOPED_TRACE(hit.Name);
        FixtureRun game(saves, {{hit.Obstacle}});
        game.SwipeAt(hit.SwipeZ, hit.Key);
        // The swipes lie between z 54 and 66.5, so the stumble must still be held some 30 to 40 m
        // later.
        EXPECT_TRUE(game.RunTo(95));
        const Stumbling* stumble = game.Held<Stumbling>();
        ASSERT_TRUE(stumble);
        EXPECT_EQ(std::tuple(stumble->Side, stumble->Depth, stumble->Height),
                  std::tuple(hit.Side, hit.Depth, hit.Height));
        EXPECT_NEAR(game.Feet().x, hit.EndX, 0.01f);
    }
}

// Nothing is swiped here. The jump blocker at 60 also stands in the table of glancing hits, where
// a swipe at 58.4 turns the crash into a stumble.
TEST_F(RiderPlay, HeadOnHitsAreCrashes) {
    for (const TrackPiece& obstacle : {TrackPiece::Train(60), TrackPiece{"MovingTrain", R"("z": 60)"},
                                       Object("Level_Base_Blocker_Jump", 60), Object("Level_Base_Blocker_Roll", 60)}) {
        FixtureRun game(saves, {{obstacle}});
        EXPECT_FALSE(game.RunTo(61)) << obstacle.With;
        // The obstacles begin at 60, so the feet must stop just in front, between 59.3 and 59.9,
        // and not inside.
        EXPECT_NEAR(game.Feet().z, 59.6f, 0.3f) << obstacle.With;
        EXPECT_EQ(game.Shared().Run.DeathCount, 1) << obstacle.With;
    }
}

TEST_F(RiderPlay, ASecondStumbleIsACrashUntilTheFirstHasPassed) {
    for (const auto& [secondZ, survives] : {std::pair(80.0f, false), std::pair(150.0f, true)}) {
        // The train in lane 1 has to be long enough to stand beside him at both swipes. The first
        // comes at 35; one at 80 follows 45 m later and is fatal, one at 150 follows 115 m later
        // and is not.
        FixtureRun game(saves, {{TrackPiece::Train(30, 1, 9)}});
        game.SwipeAt(35, "Right");
        game.SwipeAt(secondZ, "Right");
        EXPECT_EQ(game.RunTo(170), survives) << secondZ;
    }
}

TEST_F(RiderPlay, OnlyADiveBouncesOffATarp) {
    FixtureRun game(saves, {{Object("Stomp_Tarp_Normal", 30), Object("Stomp_Tarp_Normal", 80)}});
    // A plain jump near the first tarp, without Down, must leave the count at 0.
    game.SwipeAt(20, "Up");
    game.RunTo(60);
    EXPECT_EQ(game.Shared().Run.BouncedTimes, 0);

    game.SwipeAt(75, "Up");
    game.SwipeAt(83, "Down");
    // A jump alone peaks at 3.08, so 8.08 can only come from the bounce.
    EXPECT_NEAR(game.PeakUntil(120), 8 + Ground, 0.15f);
    EXPECT_EQ(game.Shared().Run.BouncedTimes, 1);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(RiderPlay, BubblesCarryAJumpOnAndAVentThrows) {
    FixtureRun game(saves, {{{"Bubbles", R"("z": 30)"}, {"Vent", R"("z": 130, "height": 6.5)"}}});
    game.SwipeAt(30, "Up");
    game.RunTo(120);
    EXPECT_EQ(game.Shared().Run.BouncedTimes, 3 * 6);

    // The vent's height is counted from the track: 6.5 + 0.08 = 6.58. The call plays on to 170, by
    // which time he must have landed again.
    EXPECT_NEAR(game.PeakUntil(170), 6.5f + Ground, 0.05f);
    EXPECT_EQ(game.Shared().Run.SteamVents, 1);
    EXPECT_NEAR(game.Feet().y, Ground, 0.01f);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// The first blocker lies between the start and end markers, the second beyond them at 100. The
// first crash therefore rewinds and counts no death, and the second is an ordinary one.
TEST_F(RiderPlay, ACrashRewindsToTheCheckpointWhileRewindingIsOn) {
    FixtureRun game(saves, {{Object("Tutorial_RewindStart", 10), Object("Tutorial_Checkpoint", 20),
                             Object("Level_Base_Blocker_Full", 60, 1), Object("Tutorial_RewindEnd", 80),
                             Object("Level_Base_Blocker_Full", 100)}});
    game.SwipeAt(30, "Right");
    EXPECT_FALSE(game.RunTo(61));
    // Waiting for the rewind to begin comes first, because the condition of the next line is
    // already true before it has started.
    ASSERT_TRUE(game.Until([&] { return game.Held<Rewinding>() != nullptr; }, 120));
    ASSERT_TRUE(game.Until([&] { return game.Held<Rewinding>() == nullptr; }, 120));
    EXPECT_NEAR(game.Feet().z, 22, 0.7f);
    // The swipe to the right came at 30, after the checkpoint at 20, so the rewind must undo the
    // change of lane as well.
    EXPECT_NEAR(game.Feet().x, 0, 0.05f);
    EXPECT_EQ(game.Shared().Run.DeathCount, 0);

    EXPECT_FALSE(game.RunTo(101));
    EXPECT_GT(game.Feet().z, 99);
    EXPECT_EQ(game.Shared().Run.DeathCount, 1);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(RiderPlay, WaterDrownsARiderUnlessHeIsOnHisBoard) {
    for (const bool onBoard : {false, true}) {
        FixtureRun game(saves, {{{"Pickup", R"("tag": "PickupBattery", "z": 20)"}}, true});
        // The battery at 20 is on the track in both passes, and only the key differs, so the board
        // alone decides whether he gets across.
        game.SwipeAt(40, onBoard ? "Space" : "Left");
        EXPECT_EQ(game.RunTo(170), onBoard);
        if (!onBoard) {
            EXPECT_EQ(game.Held<Dying>()->DeathReason, DeathReason::Water);
        }
    }
}

TEST_F(RiderPlay, TheShieldAndTheBoardEachAbsorbOneCrash) {
    FixtureRun game(saves, {{{"Pickup", R"("tag": "PickupBattery", "z": 15)"},
                             {"Pickup", R"("tag": "PickupBouncyShield", "z": 25)"},
                             Object("Level_Base_Blocker_Full", 60),
                             Object("Level_Base_Blocker_Full", 110),
                             Object("Level_Base_Blocker_Full", 160)}});
    // The blockers are met in turn: the one at 60 costs the shield and leaves the board's count at
    // 0, the one at 110 costs the board and brings it to 1, and the one at 160 finds nothing left
    // and kills.
    game.SwipeAt(40, "Space");
    EXPECT_TRUE(game.RunTo(90));
    EXPECT_EQ(game.Shared().Run.HoverboardHits, 0);
    EXPECT_TRUE(game.RunTo(150));
    EXPECT_EQ(game.Shared().Run.HoverboardHits, 1);
    EXPECT_FALSE(game.RunTo(161));
}

} // namespace
} // namespace kestrel::run
