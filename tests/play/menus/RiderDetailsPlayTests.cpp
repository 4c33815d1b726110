/*
 * Plays the rider details screen in a whole game and checks what the player sees, what the profile
 * holds and what reaches the disk. The save is written first, because the game is built over it;
 * then home is reached, the screen shown and, where a test needs the finished screen, its greeting
 * awaited. Some steps go through taps, drags and keys, others call the screen directly to hit an
 * exact moment. The logged errors are part of the result, so an expected failure names its
 * message. Further tests follow the rider into home's portrait and a run, and cover the upgrade
 * tooltips and the boards.
 */
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/layout/UIRect.h"
#include "gamedata/Currencies.h"
#include "play/support/Play.h"
#include "run/flow/GameIntent.h"
#include "ui/library/UILayouts.h"
#include "ui/screens/home/ScreenMain.h"
#include "ui/screens/home/boards/ScreenBoardSelection.h"
#include "ui/screens/home/riders/ScreenRiderDetails.h"

#include <gmock/gmock.h>

#include <csignal>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrel {
namespace {

using testing::IsEmpty;
using ui::ScreenRiderDetailContext;
using ui::ScreenRiderDetails;

constexpr DataTag Abrin = DataTags::Character::Abrin;
constexpr DataTag Calder = DataTags::Character::Calder;
constexpr DataTag Dorrit = DataTags::Character::Dorrit;

/// A veteran who also owns Abrin (not seen yet) and has the coins and tokens for Abrin's next level; Calder is locked.
void WriteOwnerOfAbrin(const SaveFolder& saves, int coins = 50'000, int tokens = 100) {
    saves.WriteVeteran([&](profile::Profile& profile) {
        // Level 1, unlocked and not yet seen; the last flag lets a test watch the showing mark the
        // rider as seen.
        profile.RiderProfiles->push_back(profile::RiderProfile{Abrin, 1, true, false});
        const DataTag token = Currencies::GetTokenCurrencyOrDefault(Abrin);
        // Replaces the veteran's whole wallet, with the coins first: the tests that read the
        // stored wallet take its front entry as the coins.
        profile.Wallet = {{{DataTags::Currencies::Coin, coins}, {token, tokens}}};
    });
}

ui::UILayoutCommands Menu() {
    return ui::UILayouts::Get(DataTags::Layouts::MainMenu);
}

void OpenDetails(DataTag rider) {
    auto context = std::make_shared<ScreenRiderDetailContext>();
    context->RiderDataTag = rider;
    Menu().Show(ScreenRiderDetails::Tag, context);
}

// Null while no instance of the screen exists. It looks the screen up anew on each call, so a test
// that hides and reopens the details should ask again instead of keeping the pointer.
ScreenRiderDetails* Details(Play& game) {
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    const Entity screen = ui.Filter<ui::UIScreenInstance<ScreenRiderDetails>>().First();
    return screen == NoEntity ? nullptr : ui.Get<ui::UIScreenInstance<ScreenRiderDetails>>(screen).Screen.Get();
}

/// Frames until the details have greeted; fails beyond `limit`.
int AwaitDetails(Play& game, int limit = 90) {
    // Looks before it steps, so a screen that is already ready costs no frame and returns 0. With
    // a limit of 90 it looks at frames 0 to 90 before it gives up.
    for (int frames = 0; frames <= limit; ++frames) {
        if (const ScreenRiderDetails* screen = Details(game); screen && screen->IsReady()) {
            return frames;
        }
        game.Step(1);
    }
    // Records a failure without ending the test; the caller carries on with the limit as its
    // result.
    ADD_FAILURE() << "the details never became visible";
    return limit;
}

TEST(RiderDetails, AnUnseenRiderShowsWithinNinetyFramesIsMarkedSeenAndTurnsWhenDragged) {
    SaveFolder saves;
    WriteOwnerOfAbrin(saves);
    Play game(saves);
    game.ReachHome();

    OpenDetails(Abrin);
    const int frames = AwaitDetails(game);
    RecordProperty("frames to show", frames);
    EXPECT_LE(frames, 90);
    EXPECT_TRUE(game.Shared().Profile->RidersProfile().WasRiderSeen(Abrin));
    EXPECT_TRUE(game.Offers("select"));

    const Quat before = Details(game)->Preview().Preview()->LocalRotation();
    game.Drag({200, 400}, {420, 400});
    game.Step(5);
    // The dot product of two unit quaternions is 1 for equal rotations and the cosine of half the
    // angle between them otherwise. A turn of 10 degrees gives about 0.9962, well past the
    // threshold, which is crossed at about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(before, Details(game)->Preview().Preview()->LocalRotation()) - 1), 1e-4f);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(RiderDetails, AnUpgradePaysOnceWhileItsTimelinePlaysAndSurvivesAKill) {
    SaveFolder saves;
    WriteOwnerOfAbrin(saves);
    const int coinsBefore = 50'000;
    {
        Play game(saves);
        game.ReachHome();
        OpenDetails(Abrin);
        AwaitDetails(game);
        ScreenRiderDetails& screen = *Details(game);

        // Two calls with no frame between them, as from a double tap. The first starts the
        // timeline and pays; the second has to be dropped, or the level would be 3.
        screen.OnRiderUpgrade();
        screen.OnRiderUpgrade();
        EXPECT_TRUE(screen.IsAnimating());
        EXPECT_EQ(game.Shared().Profile->RidersProfile().GetRiderLevel(Abrin), 2);
        EXPECT_LT(game.Shared().Profile->CurrencyProfile().Coins(), coinsBefore);
        game.Step(120);
        EXPECT_FALSE(screen.IsAnimating());
        // Checked again once the timeline is over, since a second call that was merely queued
        // would only show now.
        EXPECT_EQ(game.Shared().Profile->RidersProfile().GetRiderLevel(Abrin), 2);
        // What is on the disk a second after the tap is what a kill then would leave.
        game.Step(60);
        const profile::Profile stored = saves.ReadProfile();
        // An entry of the list can be empty, so each is tested before its Id is read.
        const auto abrin =
            std::ranges::find_if(*stored.RiderProfiles, [](const auto& rider) { return rider && rider->Id == Abrin; });
        // Has to end the test when Abrin is not found, because the next line dereferences the
        // iterator.
        ASSERT_NE(abrin, stored.RiderProfiles->end());
        EXPECT_EQ((*abrin)->Level, 2);
        EXPECT_LT(stored.Wallet->front().Count, coinsBefore);
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
}

TEST(RiderDetails, ATapOnTheGreyUpgradeWithoutTheCoinsOrTokensTakesNothingAndShakesTheButton) {
    // Each case lacks one thing only: the first has the tokens but no coins, the second the coins
    // but no tokens. A check that looked at just one of them would let the other case buy.
    const struct {
        int coins, tokens;
    } cases[] = {{0, 100}, {50'000, 0}};
    for (const auto& [coins, tokens] : cases) {
        SCOPED_TRACE(fmt::format("{} coins, {} tokens", coins, tokens));
        SaveFolder saves;
        WriteOwnerOfAbrin(saves, coins, tokens);
        Play game(saves);
        game.ReachHome();
        OpenDetails(Abrin);
        AwaitDetails(game);
        const ui::UpgradeButtonWidget& button = *Details(game)->UpgradePanel().UpgradeButton;
        // Taken before the tap, so that the same check afterwards proves the refusal left the
        // colour alone.
        EXPECT_EQ(button.BackgroundImage->Tint, button.InactiveBackground);

        game.Press("UpgradeButton");
        EXPECT_EQ(game.Shared().Profile->RidersProfile().GetRiderLevel(Abrin), 1);
        EXPECT_EQ(game.Shared().Profile->CurrencyProfile().Coins(), coins);
        EXPECT_FALSE(Details(game)->IsAnimating());
        // The animator needs frames to move into its state, so the name is read only after two of
        // them.
        game.Step(2);
        EXPECT_EQ(button.ButtonAnimator->CurrentState().Name, "Denied");
        EXPECT_EQ(button.BackgroundImage->Tint, button.InactiveBackground) << "still grey";
        // The panel says what is missing, and where it is to be had.
        const economy::UpgradeStepLayoutData& layout =
            Details(game)->UpgradePanel().CurrentContext().UpgradeStepLayoutData;
        // Missing tokens are named before missing coins. With 0 tokens the shortfall is the whole
        // token cost; with 0 coins and 100 tokens the first branch is passed over and the
        // shortfall is the whole coin cost, written in the N0 format.
        const std::string says =
            tokens < layout.UpgradeTokensCost
                ? fmt::format("Abrin needs {} more tokens to upgrade. Mystery boxes in the shop hold them.",
                              layout.UpgradeTokensCost - tokens)
                : fmt::format("You need {} more coins to upgrade Abrin. Earn them in runs, or get them in the shop.",
                              ToText(layout.UpgradeCoinCost - coins, "N0"));
        game.Step(20);
        EXPECT_TRUE(game.ShowsText(says)) << says;
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
}

TEST(RiderDetails, ATapThatCannotBuyWhileTheLastUpgradePlaysShakesTheButtonAndBuysNothing) {
    SaveFolder saves;
    // Enough for the first level alone.
    WriteOwnerOfAbrin(saves, 400, 100);
    Play game(saves);
    game.ReachHome();
    OpenDetails(Abrin);
    AwaitDetails(game);
    const ui::UpgradeButtonWidget& button = *Details(game)->UpgradePanel().UpgradeButton;

    game.Press("UpgradeButton");
    ASSERT_TRUE(Details(game)->IsAnimating());
    // Read after the first purchase, so the comparison below sees only what the second press
    // takes.
    const int coins = game.Shared().Profile->CurrencyProfile().Coins();
    game.Press("UpgradeButton");
    game.Step(2);
    // The refusal must not cut short the timeline of the upgrade already paid for: the button
    // shakes while that one goes on.
    EXPECT_TRUE(Details(game)->IsAnimating());
    EXPECT_EQ(button.ButtonAnimator->CurrentState().Name, "Denied");
    EXPECT_EQ(game.Shared().Profile->CurrencyProfile().Coins(), coins);
    EXPECT_EQ(game.Shared().Profile->RidersProfile().GetRiderLevel(Abrin), 2);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(RiderDetails, SelectingAnotherRiderChangesTheProfileOnceAndHomeRidesIt) {
    SaveFolder saves;
    WriteOwnerOfAbrin(saves);
    Play game(saves);
    game.ReachHome();
    OpenDetails(Abrin);
    AwaitDetails(game);

    game.Press("select");
    // A second tap, as a double tap gives, while the wipe comes in.
    if (ScreenRiderDetails* screen = Details(game)) {
        screen->OnSelectCharacter();
    }
    int wipes = 0;
    bool wiping = false;
    game.Until(
        [&] {
            // Counts the frames on which a wipe begins, not those on which it shows: none, shown,
            // shown, none gives 1. It has to come before the next line, which overwrites the
            // previous frame's state.
            wipes += !wiping && game.Shows("ScreenTransition");
            wiping = game.Shows("ScreenTransition");
            // The details may go while the wipe still covers them, so the wait ends only when both
            // are gone; a second wipe before that would be counted.
            return !game.Shows("ScreenRiderDetails") && !wiping;
        },
        600);
    EXPECT_EQ(wipes, 1);
    EXPECT_EQ(game.Shared().Profile->ProgressionProfile().Character(), Abrin);
    game.StartRun();
    EXPECT_EQ(game.Systems().Shared->Profile->ProgressionProfile().Character(), Abrin);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// The wipe of a new rider covers home while the next run is prepared, and home comes back once it has gone: a tap or a
// drag at any moment of it used to start a run that home's screens then covered for good.
TEST(RiderDetails, ATapOrADragDuringTheNewRidersWipeStartsNoRunUnderHomesScreens) {
    // Frames are counted from the press on select. The cases run from just after it to well
    // beyond, and each gets a game of its own, because a case may end with a run already started.
    const struct {
        int FramesAfterSelect;
        bool Drag;
    } cases[] = {{2, false}, {25, true}, {45, false}, {50, true}, {55, false}, {58, false}, {60, false}, {75, true}};
    for (const auto& [framesAfterSelect, drag] : cases) {
        SCOPED_TRACE(testing::Message() << framesAfterSelect << (drag ? " frames, a drag" : " frames, a tap"));
        SaveFolder saves;
        WriteOwnerOfAbrin(saves);
        Play game(saves);
        game.ReachHome();
        OpenDetails(Abrin);
        AwaitDetails(game);
        game.Press("select");
        game.Step(framesAfterSelect);
        if (drag) {
            game.Drag({164, 129}, {350, 50});
        } else {
            game.Tap({270, 813});
        }
        // True when the game has left the home state while one of home's three screens still
        // shows, which is the picture a player could not get out of.
        const auto homeOverARun = [&] {
            const run::GameState state = game.Shared().State.Current;
            return state != run::GameState::Home &&
                   std::ranges::any_of(std::array{"ScreenMain", "ScreenMainNavigation", "ScreenMainTop"},
                                       [&](const char* screen) { return game.Shows(screen); });
        };
        // The wait returns true as soon as the condition holds, so expecting false watches for the
        // bad state over the whole wait, not just at its end.
        EXPECT_FALSE(game.Until(homeOverARun, 300)) << "home over the run: " << ToJson(game.Status()).Text();
        // A tap after the wipe has started the run already.
        if (game.Shared().State.Current == run::GameState::Home) {
            game.StartRun();
        }
        // Watches once more now that a run has been started in either case. Where the tap or drag
        // started nothing, the first watch never saw the game leave home.
        EXPECT_FALSE(game.Until(homeOverARun, 120)) << "home over the run: " << ToJson(game.Status()).Text();
        // The run must carry the newly chosen rider, however early the input came.
        EXPECT_EQ(game.World().FirstComponentOrThrow<run::GameIntent>().Rider, Abrin);
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
}

TEST(RiderDetails, ALockedRiderCannotBeSelectedEvenWhileItLoads) {
    SaveFolder saves;
    WriteOwnerOfAbrin(saves);
    Play game(saves);
    game.ReachHome();
    // Whoever the veteran rides at the start; none of the three selections below may change it.
    const DataTag before = game.Shared().Profile->ProgressionProfile().Character();

    OpenDetails(Calder);
    // Waits for the instance only, not for its greeting, so that the first two selections arrive
    // before the rider is ready and the third after it.
    game.Until([&] { return Details(game) != nullptr; }, 60);
    ASSERT_TRUE(Details(game));
    // Taps where Select will be, while the rider loads.
    Details(game)->OnSelectCharacter();
    game.Step(1);
    Details(game)->OnSelectCharacter();
    AwaitDetails(game);
    Details(game)->OnSelectCharacter();
    EXPECT_FALSE(game.Offers("select"));
    EXPECT_EQ(game.Shared().Profile->ProgressionProfile().Character(), before);
}

TEST(RiderDetails, HidingWhileItLoadsLeavesOneModelAndNoEntity) {
    SaveFolder saves;
    WriteOwnerOfAbrin(saves);
    Play game(saves);
    game.ReachHome();
    // Lets home settle first, so that entities still coming or going there don't disturb the
    // count.
    game.Step(30);
    const int entities = game.World().EntityCount();

    // The remainders pair each rider with a hide after 0, 1 or 2 frames, and six rounds cover all
    // the pairs. Round 0 hides Ilko without a frame between; round 5 hides Abrin after two.
    for (int round = 0; round < 20; ++round) {
        OpenDetails(round % 2 ? Abrin : DataTags::Character::Ilko);
        game.Step(round % 3);
        Menu().Hide(ScreenRiderDetails::Tag);
        game.Step(1);
    }
    game.Step(10);
    // Ten more frames let a load that ends late show itself: an entity made for a screen already
    // hidden would remain in this count.
    EXPECT_EQ(game.World().EntityCount(), entities);

    OpenDetails(Abrin);
    AwaitDetails(game);
    // Exactly one entity more than home alone, however many showings were cut short before.
    EXPECT_EQ(game.World().EntityCount(), entities + 1);
    EXPECT_TRUE(Details(game)->Preview().Preview());
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(RiderDetails, ARiderWithoutConfigurationHidesTheScreenWithOneError) {
    SaveFolder saves;
    WriteOwnerOfAbrin(saves);
    Play game(saves);
    game.ReachHome();

    // A tag that no character configuration has, so the screen must withdraw by itself.
    OpenDetails(DataTag(12345));
    game.Step(5);
    EXPECT_FALSE(game.Shows("ScreenRiderDetails"));
    EXPECT_THAT(game.Errors(), testing::ElementsAre(testing::HasSubstr("Unable to find character config for tag")));
    // Starting a run shows that the failed screen left home in working order.
    game.StartRun();
}

TEST(RiderDetails, AFailedLoadOrAMissingGreetingHidesTheScreenWithOneErrorAndHomeStillWorks) {
    // Each case damages the content in its own way and names a part of the single error it must
    // produce.
    const struct {
        std::string_view what, error;
        std::function<void(ContentFiles&)> damage;
    } cases[] = {
        {"a model that does not load", "Could not show the rider",
         [](ContentFiles& files) { files.Add("characters/riders/Abrin.json", "{"); }},
        {"no greeting state", "never reached the state def_Rider_Stand_Greet",
         [](ContentFiles& files) {
             std::string controller = files.Bytes("characters/RiderController.json");
             const std::size_t state = controller.find("\"def_Rider_Stand_Greet\"");
             // Without the name there would be nothing to replace, and the case would run on
             // undamaged content. The assertion may stand in this lambda because it returns void.
             ASSERT_NE(state, std::string::npos);
             // 23 is the length of the quoted name, 21 letters and underscores and the two quotes.
             // Only the first occurrence is renamed.
             controller.replace(state, 23, "\"def_Rider_Stand_Elsewhere\"");
             files.Add("characters/RiderController.json", controller);
         }},
    };
    for (const auto& [what, error, damage] : cases) {
        SaveFolder saves;
        WriteOwnerOfAbrin(saves);
        // The damage is handed in as a callback for the game's setup, and works on the files
        // belonging to that game.
        Play game(saves, [&](startup::Game&) { damage(PerGame<Assets>().Files); });
        game.ReachHome();

        OpenDetails(Abrin);
        // Without this wait the next one could end at once, since a screen that has not come up
        // yet is not shown either.
        game.Until([&] { return Details(game) != nullptr; }, 60);
        game.Until([&] { return !game.Shows("ScreenRiderDetails"); }, 400);
        EXPECT_FALSE(game.Shows("ScreenRiderDetails")) << what;
        EXPECT_TRUE(game.Shows("ScreenMain")) << what;
        // Matches exactly one error, so a failure that is logged again on later frames does not
        // pass.
        EXPECT_THAT(game.Errors(), testing::ElementsAre(testing::HasSubstr(std::string(error)))) << what;
        game.StartRun();
    }
}

// Back has two levels here: it first closes an open tooltip and leaves the screen, and only with
// none open does it close the details. Both openers are tried, since both lead to the same
// tooltip.
TEST(RiderDetails, TheBackActionClosesAnOpenTooltipBeforeTheScreen) {
    SaveFolder saves;
    WriteOwnerOfAbrin(saves);
    Play game(saves);
    game.ReachHome();
    OpenDetails(Abrin);
    AwaitDetails(game);
    const auto tooltipOpen = [&] { return Details(game)->UpgradePanel().UpgradeTooltip->IsOpen(); };
    for (const char* opener : {"PerkButton", "MultiplierButton"}) {
        game.Press(opener);
        game.Step(2);
        ASSERT_TRUE(tooltipOpen()) << opener;
        game.Key("Escape");
        game.Step(2);
        EXPECT_FALSE(tooltipOpen()) << opener;
        EXPECT_TRUE(game.Shows("ScreenRiderDetails")) << opener;
    }
    // No tooltip is open any more, so this press goes to the screen itself.
    game.Key("Escape");
    game.Until([&] { return !game.Shows("ScreenRiderDetails"); }, 60);
    EXPECT_FALSE(game.Shows("ScreenRiderDetails"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(RiderDetails, AHideEndsTheUpgradeTimeAndClosesTheTooltip) {
    SaveFolder saves;
    WriteOwnerOfAbrin(saves);
    Play game(saves);
    game.ReachHome();
    const auto level = [&] { return game.Shared().Profile->RidersProfile().GetRiderLevel(Abrin); };
    const auto tooltipOpen = [&] { return Details(game)->UpgradePanel().UpgradeTooltip->IsOpen(); };

    OpenDetails(Abrin);
    AwaitDetails(game);
    game.Press("MultiplierButton");
    game.Step(2);
    EXPECT_TRUE(tooltipOpen());
    // Hides the screen with its tooltip still open; the state must not be carried into the next
    // showing.
    Menu().Hide(ScreenRiderDetails::Tag);
    game.Step(2);
    OpenDetails(Abrin);
    AwaitDetails(game);
    EXPECT_FALSE(tooltipOpen()) << "the next showing opens without the last one's tooltip";

    Details(game)->OnRiderUpgrade();
    EXPECT_TRUE(Details(game)->IsAnimating());
    // Hides the screen in the middle of the timeline. If the animating state outlasted the hide,
    // the next upgrade would be dropped like a double tap.
    Menu().Hide(ScreenRiderDetails::Tag);
    game.Step(2);
    OpenDetails(Abrin);
    AwaitDetails(game);
    EXPECT_FALSE(Details(game)->IsAnimating());
    Details(game)->OnRiderUpgrade();
    // From 1 to 2 by the upgrade that was cut short, which counted at the call, and from 2 to 3 by
    // this one.
    EXPECT_EQ(level(), 3) << "the cut-short timeline leaves the next upgrade free";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(RiderDetails, WhenTheGameModeCannotBeEnteredTheProfileKeepsThePreviousRider) {
    SaveFolder saves;
    WriteOwnerOfAbrin(saves);
    Play game(saves);
    game.ReachHome();
    profile::PlayerProfile& profile = *game.Shared().Profile;
    const DataTag before = profile.ProgressionProfile().Character();
    // Without a district to ride in, no run can be prepared.
    for (const DataTag district : profile.DistrictProfile().GetUnlockedDistrictIds()) {
        profile.DistrictProfile().SetDistrictUnlock(district, false);
    }

    OpenDetails(Abrin);
    AwaitDetails(game);
    game.Press("select");
    game.Until([&] { return !game.Shows("ScreenRiderDetails") && !game.Shows("ScreenTransition"); }, 600);
    // The new rider must not stay in the profile when the game mode could not be entered.
    EXPECT_EQ(profile.ProgressionProfile().Character(), before);
    EXPECT_TRUE(game.Shows("ScreenMain"));
    // Asks only that this error is among those logged; others may accompany it.
    EXPECT_THAT(game.Errors(), testing::Contains(testing::HasSubstr("failed entering game mode InfiniteRun")));
}

TEST(HomePortrait, ChangesOnlyOnceTheNewOneIsInPlaceAndKeepsTheOldOneWhenItsLoadFails) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& profile) {
        profile.RiderProfiles->push_back(profile::RiderProfile{Abrin, 1, true, true});
        profile.RiderProfiles->push_back(profile::RiderProfile{Dorrit, 1, true, true});
    });
    // Abrin's portrait for home names a picture that is not there.
    Play game(saves, [](startup::Game&) {
        ContentFiles& files = PerGame<Assets>().Files;
        std::string characters = files.Bytes("config/CharactersDataConfig.json");
        const std::string abrin = R"({"name": "Abrin"})";
        const std::size_t entry = characters.find(abrin);
        ASSERT_NE(entry, std::string::npos);
        // Goes in right behind the closing brace of the name object, so the portrait reference
        // becomes a sibling of that object within Abrin's entry.
        characters.insert(entry + abrin.size(), R"(, "SpriteReferenceMini": "characters/portraits/Lost")");
        files.Add("config/CharactersDataConfig.json", characters);
    });
    game.ReachHome();
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    // Reads the image anew on each call, so it gives the sprite in place at that moment, or null
    // when there is none.
    const auto portrait = [&] {
        const Entity home = ui.Filter<ui::UIScreenInstance<ui::ScreenMain>>().First();
        return ui.Get<ui::UIScreenInstance<ui::ScreenMain>>(home)
            .Screen->Object()
            .Find("Portrait")
            ->GetComponent<Image>()
            ->Sprite;
    };
    // Holding the pointer keeps the first sprite alive, so a later sprite cannot turn up at the
    // same address and pass for it.
    const std::shared_ptr<Sprite> first = portrait();
    ASSERT_TRUE(first);

    int emptyFrames = 0;
    const auto select = [&](DataTag rider) {
        OpenDetails(rider);
        AwaitDetails(game);
        game.Press("select");
        game.Until(
            [&] {
                // Adds 1 for each look that finds no sprite. The look is taken throughout the
                // change, because a portrait cleared before its successor has loaded would be
                // empty for a few frames only.
                emptyFrames += !portrait();
                return !game.Shows("ScreenRiderDetails") && !game.Shows("ScreenTransition");
            },
            600);
        // The portrait may still be loading when the wipe has gone, so it gets some more frames.
        game.Step(30);
    };
    select(Abrin);
    EXPECT_EQ(portrait(), first) << "a portrait that cannot be loaded leaves the one before";
    select(Dorrit);
    EXPECT_TRUE(portrait());
    EXPECT_NE(portrait(), first);
    EXPECT_EQ(emptyFrames, 0) << "no frame shows an empty portrait";
    EXPECT_EQ(game.Shared().Profile->ProgressionProfile().Character(), Dorrit);

    // Two riders asked for in one frame: only the later one's portrait may end up shown.
    EcsWorld& world = game.World();
    run::GameIntent& intent = *world.Find<run::GameIntent>(world.FirstEntityWithComponent<run::GameIntent>());
    const Entity home = ui.Filter<ui::UIScreenInstance<ui::ScreenMain>>().First();
    ui::ScreenMain& main = *ui.Get<ui::UIScreenInstance<ui::ScreenMain>>(home).Screen;
    // Both requests are made without a frame between them. If Ilko's load ends after Dorrit's, its
    // result must be discarded, or home would show a rider who is no longer chosen.
    for (const DataTag rider : {DataTags::Character::Ilko, Dorrit}) {
        intent.Rider = rider;
        main.UpdateScreen();
    }
    game.Step(30);
    EXPECT_EQ(portrait(), PerGame<Assets>().Load<Sprite>("characters/portraits/Dorrit"));
    // Abrin's missing picture may be logged, but an error about anything else fails the test.
    for (const std::string& error : game.Errors()) {
        EXPECT_THAT(error, testing::HasSubstr("Abrin"));
    }
}

TEST(RiderDetails, AnUpgradeIsOnTheDiskWhenTheGameIsKilledASecondLater) {
    SaveFolder saves;
    WriteOwnerOfAbrin(saves);
    Play game(saves);
    game.ReachHome();
    OpenDetails(Abrin);
    AwaitDetails(game);

    game.Press("UpgradeButton");
    ASSERT_EQ(game.Shared().Profile->RidersProfile().GetRiderLevel(Abrin), 2);

    // From the tap on, a copy of the game plays on, counting its frames here, until it is killed a second later.
    void* page = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    // The counter lies in a shared mapping, so what the copy adds is seen here. An ordinary
    // variable would be duplicated by the fork and stay 0 on this side.
    auto& frames = *new (page) std::atomic<int>(0);
    const pid_t copy = fork();
    // Only the copy gets 0 from the fork, and it never leaves this loop; everything below runs in
    // the test's own process alone.
    while (copy == 0) {
        game.Systems().Run();
        ++frames;
    }
    // Bounds the wait in real time, so a copy that hangs or dies early fails the count below
    // instead of blocking the tests.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // One second of game time in frames: a frame of 1/60 second would make it 60.
    while (frames < RoundToInt(1 / game.FrameSeconds) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
    }
    EXPECT_GE(frames, RoundToInt(1 / game.FrameSeconds));
    // This signal cannot be caught, so no destructor or save on exit can help: the stored level
    // has to be on the disk already.
    kill(copy, SIGKILL);
    int status = 0;
    // Collects the ended copy and its status, which tells the intended kill from a crash before
    // it.
    waitpid(copy, &status, 0);
    munmap(page, sizeof frames);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const profile::Profile stored = saves.ReadProfile();
    const auto abrin =
        std::ranges::find_if(*stored.RiderProfiles, [](const auto& rider) { return rider && rider->Id == Abrin; });
    ASSERT_NE(abrin, stored.RiderProfiles->end());
    EXPECT_EQ((*abrin)->Level, 2);
    EXPECT_LT(stored.Wallet->front().Count, 50'000);
}

TEST(UpgradeTooltip, StaysInsideTheWindowWithEveryStepOnItsCard) {
    // Three shapes of window, from 3:4 through 9:16 to a tall 9:20, since the room beside and
    // below the buttons differs with each.
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(768, 1024)}) {
        SaveFolder saves;
        WriteOwnerOfAbrin(saves);
        drive::DriverOptions options = Play::Options(saves);
        options.Size = size;
        Play game(options);
        game.ReachHome();
        OpenDetails(Abrin);
        AwaitDetails(game);
        const Box2 window{Vec2(0), Vec2(size)};
        // Allows half a pixel on each side for rounding: an edge at -0.4 still counts as inside a
        // window that begins at 0, one at -0.6 does not.
        const auto inside = [](const Box2& inner, const Box2& outer) {
            return glm::all(glm::greaterThanEqual(inner.Min, outer.Min - 0.5f)) &&
                   glm::all(glm::lessThanEqual(inner.Max, outer.Max + 0.5f));
        };
        // Takes an object's own rectangle through its transform to the screen, so that cards,
        // steps and the window are compared in the same coordinates.
        const auto screenRect = [](const SceneObject& object) {
            return ToScreenOf(object).BoundsOf(LocalRectOf(object));
        };
        const auto expectInside = [&](const ui::UpgradeTooltipWidget& tooltip, std::string_view what) {
            ASSERT_TRUE(tooltip.IsOpen()) << what;
            const Box2 card = screenRect(tooltip.Object());
            EXPECT_TRUE(inside(card, window)) << what << " at " << size.x << "x" << size.y;
            // A tooltip without a row keeps the last row's steps, hidden.
            const bool row = tooltip.UpgradeScaleRoot->ActiveInHierarchy();
            // Without a visible row the loop gets an empty list, so hidden steps left from an
            // earlier tooltip are not measured.
            for (const Ref<ui::UpgradeStepWidget>& step :
                 row ? tooltip.UpgradeBar->Steps() : std::vector<Ref<ui::UpgradeStepWidget>>()) {
                const Box2 rect = screenRect(step->Object());
                EXPECT_TRUE(inside(rect, card))
                    << what << " at " << size.x << "x" << size.y << ": step " << rect.Min.x << "," << rect.Min.y
                    << " to " << rect.Max.x << "," << rect.Max.y << " on " << card.Min.x << "," << card.Min.y << " to "
                    << card.Max.x << "," << card.Max.y;
            }
        };
        // The topmost control of that name: the boards stand over the details.
        const auto tapTopmost = [&](std::string_view name) {
            std::optional<VisibleElement> topmost;
            // Later matches replace earlier ones, so the last enabled one is tapped. This relies
            // on the elements being listed from the bottom to the top.
            for (const VisibleElement& element : game.Elements()) {
                if (element.Name == name && element.Enabled) {
                    topmost = element;
                }
            }
            ASSERT_TRUE(topmost) << name;
            game.Tap(topmost->Bounds.Center());
            game.Step(30);
        };
        // The multiplier's row has the most steps; the perks open at the panel's other end.
        for (const std::string_view opener : {"MultiplierButton", "PerkButton"}) {
            tapTopmost(opener);
            expectInside(*Details(game)->UpgradePanel().UpgradeTooltip, opener);
            tapTopmost(opener);
        }

        game.Press("boardSelectionButton");
        game.Reach("ScreenBoardSelection", 300);
        game.Step(30);
        ui::ScreenBoardSelection& boards = *game.Systems()
                                                .Worlds.ByName("ui")
                                                .FirstComponentOrThrow<ui::UIScreenInstance<ui::ScreenBoardSelection>>()
                                                .Screen;
        tapTopmost("MultiplierButton");
        expectInside(*boards.UpgradePanel().UpgradeTooltip, "the board's multiplier");
        tapTopmost("MultiplierButton");
        // Ilko's board is locked, and its perk's tooltip says when it comes.
        boards.ClickedToSelectNewBoard(DataTags::Boards::Ilko, false);
        game.Step(5);
        tapTopmost("PerkButton");
        expectInside(*boards.UpgradePanel().UpgradeTooltip, "a locked board's perk");
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
}

TEST(RiderDetails, TheRiderIsNotDrawnWhileTheBoardsCoverItAndIsBackTheFrameTheyGo) {
    SaveFolder saves;
    WriteOwnerOfAbrin(saves);
    Play game(saves);
    game.ReachHome();
    OpenDetails(DataTags::Character::Ilko);
    AwaitDetails(game);
    // The texture on the preview image stands for the drawing: while it is null, the rider is not
    // shown.
    const auto drawn = [&] { return Details(game)->Object().Find("Preview")->GetComponent<RawImage>()->Texture; };
    ASSERT_TRUE(drawn());

    game.Press("boardSelectionButton");
    game.Reach("ScreenBoardSelection", 300);
    game.Step(60);
    EXPECT_FALSE(drawn());
    game.Press("closeButton");
    // One frame only. A longer wait would let a preview that comes back late, after a moment of
    // empty screen, go unnoticed.
    game.Step(1);
    EXPECT_FALSE(game.Shows("ScreenBoardSelection"));
    EXPECT_TRUE(drawn());
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(RiderDetails, EquippingABoardPutsItsIconOnTheBoardButton) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& profile) {
        // The list is optional, so it has to be created before the board can be added; it then
        // holds Abrin's board alone.
        profile.BoardProfiles.emplace();
        profile.BoardProfiles->push_back(
            profile::BoardProfile{.Id = DataTags::Boards::Abrin, .Level = 1, .IsUnlocked = true});
    });
    Play game(saves);
    game.ReachHome();
    OpenDetails(DataTags::Character::Ilko);
    AwaitDetails(game);
    const auto icon = [&] { return Details(game)->Object().Find("Safe/Board/Icon")->GetComponent<Image>()->Sprite; };
    // Ilko's details before the change. Keeping the sprite alive makes the later comparison of
    // pointers reliable.
    const std::shared_ptr<Sprite> before = icon();

    game.Press("boardSelectionButton");
    game.Reach("ScreenBoardSelection", 300);
    game.Step(30);
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    // Picks the board through the screen's own method, which spares the test from finding its card
    // in the list; equipping it still goes through the button.
    ui.FirstComponentOrThrow<ui::UIScreenInstance<ui::ScreenBoardSelection>>().Screen->ClickedToSelectNewBoard(
        DataTags::Boards::Abrin, true);
    game.Press("equipButton");
    game.Step(2);
    EXPECT_FALSE(game.Shows("ScreenBoardSelection"));
    EXPECT_TRUE(icon());
    // A sprite must be there and must differ from the first, so neither an emptied icon nor an
    // unchanged one passes.
    EXPECT_NE(icon(), before);
    EXPECT_EQ(game.Shared().Profile->PlayerBoardsProfile().GetSelectedBoard(), DataTags::Boards::Abrin);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
