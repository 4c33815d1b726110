/*
 * Plays whole rides on an otherwise empty track and checks what the player sees and hears of the
 * board at each stage. Signs turns the state of the scene and of the audio into one short string,
 * so a single comparison covers both what must be there and what must not. The tests drive the
 * rider through OpenTrack, which also counts the sounds that started.
 */
#include "OpenTrack.h"
#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "run/boards/BoardComponents.h"
#include "run/boards/BoardController.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using namespace DataTags::Themed;
using namespace run;
using testing::IsEmpty;

/// What there is to see and hear of the board.
std::string Signs(const OpenTrack& game) {
    const BoardReferencesComponent& board = *game.Held<BoardReferencesComponent>();
    const SceneObject& ridden = board.BoardController->Object();
    // Each sign ends with a space and they come in a fixed order, so tests compare the whole
    // string. An empty one means that nothing is left of the board.
    std::string signs = board.BoardOnBackInstance->ActiveSelf() ? "carried " : "";
    // A deck that is still growing or shrinking does not count; it has to be at its full scale.
    if (ridden.ActiveSelf() && ridden.Find("Deck")->LocalScale() == Vec3(1)) {
        signs += "underfoot ";
    }
    if (std::ranges::any_of(ridden.GetComponentsInChildren<ParticleSystem>(),
                            [&](const auto& trail) { return ridden.ActiveSelf() && trail->IsEmitting(); })) {
        signs += "trail ";
    }
    // Adds a word for each sound that is playing, so a loop started twice gives "hum hum " and
    // fails the comparison.
    for (const auto& playing : PerGame<AudioEngine>().Playing()) {
        signs += playing.Sound == "BoardRiding" ? "hum " : "";
    }
    return signs;
}

TEST(BoardPlay, EveryRideLooksAndSoundsTheSameHoweverTheLastOneEnded) {
    OpenTrack game({.Rider = DataTags::Character::Emlyn, .FramesPerSecond = 30, .Walls = true});
    // The walls leave the left lane free, so the rider can use up a whole ride there.
    game.Key("Left");
    EXPECT_EQ(Signs(game), "");

    // The crash comes in the middle, so the third ride shows whether it left anything behind that
    // the first did not.
    for (const bool crash : {false, true, false}) {
        game.Collect(PickupBattery, -1);
        EXPECT_EQ(Signs(game), "carried ");
        game.Ride();
        game.Seconds(1);
        EXPECT_EQ(Signs(game), "underfoot trail hum ");
        if (crash) {
            // Leaves the free lane for the one with the walls, which ends the ride early.
            game.Key("Right");
        }
        game.SecondsUntil([&] { return !game.Rider()->Riding; });
        if (crash) {
            // Back to the free lane, where the next battery is placed.
            game.Key("Left");
        }
        game.Seconds(1);
        EXPECT_EQ(Signs(game), "");
    }
    EXPECT_EQ(game.SoundsStarted["BoardCharged"], 3);
    EXPECT_EQ(game.SoundsStarted["BoardActivated"], 3);
    // The three rides end as two that ran out and one crash, and each ending has its own sound.
    EXPECT_EQ(game.SoundsStarted["BoardExpired"], 2);
    EXPECT_EQ(game.SoundsStarted["BoardCrash"], 1);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(BoardPlay, ARideEndedByDeathCreditsNoTimeAndHumsUntilTheRunEnds) {
    OpenTrack game;
    game.Ride();
    game.Seconds(1);
    game.Press("pause");
    game.Press("finishGame");
    game.Step(5);
    ASSERT_EQ(game.Shared().Run.DeathCount, 1);
    EXPECT_EQ(Signs(game), "hum ");
    // The second already ridden is not credited, since death cut the ride off before its end.
    EXPECT_EQ(game.Shared().Run.HoverboardTime, 0);

    game.Reach("RunOver");
    game.Seconds(1);
    EXPECT_THAT(PerGame<AudioEngine>().Playing(),
                testing::Each(testing::Field(&AudioEngine::PlayingSound::Sound, testing::Ne("BoardRiding"))));
}

TEST(BoardPlay, EveryBoardCanBeRidden) {
    for (const DataTag board : DataTags::Boards::Tags) {
        // Names the board in any failure, as the checks are the same for all of them.
        SCOPED_TRACE(DataTags::NameOf(board));
        OpenTrack game({.Board = board, .FramesPerSecond = 20});
        game.Ride();
        game.Seconds(0.5f);
        EXPECT_EQ(Signs(game), "underfoot trail hum ");
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
}

} // namespace
} // namespace kestrel
