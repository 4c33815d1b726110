/*
 * Plays the screen that presents a newly won rider, from showing it through its callback to
 * closing it. PresentWonRider shows it through the main menu's layout with a context whose
 * callback raises a counter, and Ready polls until the screen has finished loading. The tests then
 * leave through its buttons, hide it in mid-load or make the rider impossible to show. Throughout,
 * the callback must run once per showing, since the caller waits on it to go on.
 */
#include "play/support/Play.h"
#include "ui/library/UILayouts.h"
#include "ui/screens/home/riders/ScreenRiderDetails.h"
#include "ui/screens/home/riders/ScreenRiderUnlockReward.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::IsEmpty;
using ui::RiderUnlockContext;
using ui::ScreenRiderUnlockReward;

// The test with the broken model names this rider's file in its path, so the two must change
// together.
constexpr DataTag Abrin = DataTags::Character::Abrin;

/// A veteran who has just won Abrin, as a reward grants it: unlocked and not seen.
void WriteWinnerOfAbrin(const SaveFolder& saves) {
    saves.WriteVeteran([](profile::Profile& profile) {
        profile.RiderProfiles->push_back(profile::RiderProfile{Abrin, 1, true, false});
    });
}

// Show and Hide both go through this one layout, so a test hides the screen in the same place
// where it was shown.
ui::UILayoutCommands Menu() {
    return ui::UILayouts::Get(DataTags::Layouts::MainMenu);
}

/// Shows the screen as the reward sequence does, counting the calls of its callback in `closed`.
void PresentWonRider(DataTag rider, int& closed, bool overReward = true) {
    auto context = std::make_shared<RiderUnlockContext>();
    context->Value = rider;
    // The counter is captured by reference, so it must outlive the screen; the tests keep it as a
    // local beside the game.
    context->OnDisableCallback = [&closed] { ++closed; };
    context->UseTransparentBackground = overReward;
    Menu().Show(ScreenRiderUnlockReward::Tag, context);
}

// Gives null when no such screen exists. The pointer belongs to the screen's instance, so look it
// up again after anything that may close the screen.
template <typename Screen>
Screen* Find(Play& game) {
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    const Entity screen = ui.Filter<ui::UIScreenInstance<Screen>>().First();
    return screen == NoEntity ? nullptr : ui.Get<ui::UIScreenInstance<Screen>>(screen).Screen.Get();
}

// False both while the screen is loading and when it is not there at all, so it serves to wait for
// a showing and to confirm that one has ended.
bool Ready(Play& game) {
    const ScreenRiderUnlockReward* screen = Find<ScreenRiderUnlockReward>(game);
    return screen && screen->IsReady();
}

TEST(RiderUnlock, AWonRiderComesOutOfTheDarkAndTryOpensItsDetailsRunningTheCallbackOnce) {
    SaveFolder saves;
    WriteWinnerOfAbrin(saves);
    Play game(saves);
    game.ReachHome();
    int closed = 0;

    PresentWonRider(Abrin, closed);
    ASSERT_TRUE(game.Until([&] { return Ready(game); }, 90));
    ScreenRiderUnlockReward& screen = *Find<ScreenRiderUnlockReward>(game);
    EXPECT_EQ(screen.ShownRider(), Abrin);
    // Must be read as soon as the screen is ready, before more frames run, because the darkness
    // then fades to 0.
    EXPECT_GT(screen.Darkness(), 0.5f);
    // The result is not checked here; the next line fails if the fade did not finish, and reports
    // the darkness that was left.
    game.Until([&] { return screen.Darkness() == 0; }, 90);
    EXPECT_EQ(screen.Darkness(), 0);
    EXPECT_TRUE(game.ShowsText("New rider!"));
    EXPECT_EQ(closed, 0);

    game.Press("try");
    // The details load as well, so their existence alone is not enough to ask them for their
    // rider.
    ASSERT_TRUE(game.Until(
        [&] {
            const ui::ScreenRiderDetails* details = Find<ui::ScreenRiderDetails>(game);
            return details && details->IsReady();
        },
        120));
    EXPECT_EQ(Find<ui::ScreenRiderDetails>(game)->ShownRider(), Abrin);
    EXPECT_FALSE(game.Shows("ScreenRiderUnlockReward"));
    // The details mark the won rider as seen.
    EXPECT_TRUE(game.Shared().Profile->RidersProfile().WasRiderSeen(Abrin));
    // The extra frames would let a second, late call of the callback show up in the count.
    game.Step(30);
    EXPECT_EQ(closed, 1);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(RiderUnlock, HidesDuringTheLoadLeaveNoEntityAndRunEachCallbackOnce) {
    SaveFolder saves;
    WriteWinnerOfAbrin(saves);
    Play game(saves);
    game.ReachHome();
    game.Step(30);
    // Counted after home has had 30 frames to settle, since the later checks compare against this
    // exact number.
    const int entities = game.World().EntityCount();

    int closed = 0;
    for (int round = 0; round < 20; ++round) {
        // The remainders mix the cases: the rider alternates, and the hide comes 0, 1 or 2 frames
        // after the show. Round 4, for example, shows Ilko without the transparent background and
        // hides it after one frame; round 3 hides Abrin before a single frame has run.
        PresentWonRider(round % 2 ? Abrin : DataTags::Character::Ilko, closed, round % 3 == 0);
        game.Step(round % 3);
        Menu().Hide(ScreenRiderUnlockReward::Tag);
        game.Step(1);
    }
    game.Step(10);
    EXPECT_EQ(closed, 20);
    EXPECT_EQ(game.World().EntityCount(), entities);

    PresentWonRider(Abrin, closed);
    ASSERT_TRUE(game.Until([&] { return Ready(game); }, 90));
    // The rider is one entity; the fanfare holds another until it has sounded out.
    EXPECT_TRUE(game.Until([&] { return game.World().EntityCount() == entities + 1; }, 300))
        << game.World().EntityCount() << " entities, " << entities << " before";
    game.Press("close");
    game.Step(5);
    EXPECT_FALSE(game.Shows("ScreenRiderUnlockReward"));
    // The 20 hidden rounds and this one full showing.
    EXPECT_EQ(closed, 21);
    EXPECT_EQ(game.World().EntityCount(), entities);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(RiderUnlock, ARiderThatIsNotShippedShowsTheDefaultOne) {
    SaveFolder saves;
    WriteWinnerOfAbrin(saves);
    Play game(saves);
    game.ReachHome();
    int closed = 0;

    PresentWonRider(DataTag(12345), closed, false);
    ASSERT_TRUE(game.Until([&] { return Ready(game); }, 90));
    const DataTag shown = Find<ScreenRiderUnlockReward>(game)->ShownRider();
    // The fallback must be a real rider, so neither the unknown tag nor the empty one will do.
    EXPECT_NE(shown, DataTag(12345));
    EXPECT_NE(shown, DataTag::None);
    game.Press("close");
    game.Step(2);
    EXPECT_EQ(closed, 1);
    // Starting a run shows that the game still plays on after the fallback.
    game.StartRun();
}

/// A rider that cannot be shown must not leave an invisible screen over home: the screen hides with one error,
/// the caller hears of it once, and home goes on.
void ExpectHiddenWithOneError(Play& game, const int& closed, std::string_view error, int frames) {
    // Waits for the first call, at most the given number of frames. The two frames after it give a
    // repeated call the chance to raise the count to 2 and fail the check.
    EXPECT_TRUE(game.Until([&] { return closed > 0; }, frames));
    game.Step(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(game.Shows("ScreenRiderUnlockReward"));
    EXPECT_FALSE(Ready(game));
    // One matcher in ElementsAre allows exactly one error, so a failure that is reported twice, or
    // brings others with it, fails too.
    EXPECT_THAT(game.Errors(), testing::ElementsAre(testing::HasSubstr(std::string(error))));
    game.StartRun();
}

TEST(RiderUnlock, ARiderWhoseModelFailsToLoadHidesTheScreenWithOneError) {
    SaveFolder saves;
    WriteWinnerOfAbrin(saves);
    // Replaces the model's description with JSON that breaks off after its first brace, so that it
    // cannot be parsed. This is done before home is reached, and so before the rider is asked for.
    Play game(saves, [](startup::Game&) { PerGame<Assets>().Files.Add("characters/riders/Abrin.json", "{"); });
    game.ReachHome();
    int closed = 0;

    PresentWonRider(Abrin, closed);
    ExpectHiddenWithOneError(game, closed, "Could not show the rider", 90);
}

TEST(RiderUnlock, ARiderThatNeverStrikesItsPoseHidesTheScreenAfterAFewSeconds) {
    SaveFolder saves;
    WriteWinnerOfAbrin(saves);
    // The trigger still leads somewhere, but to a state of another name.
    Play game(saves, [](startup::Game&) {
        ContentFiles& files = PerGame<Assets>().Files;
        std::string controller = files.Bytes("characters/RiderController.json");
        const std::size_t state = controller.find("\"rider_unlocked\"");
        // Stops here if the name is not in the controller, because replace throws when given npos
        // as its position.
        ASSERT_NE(state, std::string::npos);
        // 16 is the length of the quoted name, 14 characters and two quotes. The quotes keep the
        // search from matching a longer name that merely contains this one.
        controller.replace(state, 16, "\"rider_elsewhere\"");
        files.Add("characters/RiderController.json", controller);
    });
    game.ReachHome();
    int closed = 0;

    PresentWonRider(Abrin, closed);
    // After 60 frames the screen must still be up; the helper then allows up to 400 more for it to
    // give up.
    game.Step(60);
    EXPECT_TRUE(game.Shows("ScreenRiderUnlockReward")) << "it waits a while for the pose";
    ExpectHiddenWithOneError(game, closed, "never reached the state rider_unlocked", 400);
}

} // namespace
} // namespace kestrel
