/*
 * Plays the riders tab as a player would, from a written save through taps and drags to what is
 * visible on screen. Each test prepares a veteran save, starts a Play on it and reaches home
 * before pressing the tab, so changes to the profile must be made in the WriteVeteran callback,
 * before the game loads it. The grid is then read by position: CellOf finds a rider's button from
 * its name label, and Within looks for marks, levels and token counts inside that button's box.
 * Where the visible elements are not enough, the tests ask the screen object in the ui world.
 */
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "ui/screens/home/riders/ScreenRiderDetails.h"
#include "ui/screens/home/riders/ScreenRiderSelection.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::IsEmpty;
namespace Riders = DataTags::Character;

// A rider's tokens are a wallet currency of their own, keyed by the token tag combined with the
// rider's tag.
constexpr DataTag Tokens(DataTag rider) {
    return DataTag::Composite(DataTags::Currencies::RiderToken, rider);
}

/// The element of that kind and name whose middle lies within the box, if any.
std::optional<VisibleElement> Within(const Play& game, const Box2& box, std::string_view name) {
    for (const VisibleElement& element : game.Elements()) {
        // The middle decides, so an element that overhangs the edge of its cell still counts, and
        // one that merely reaches in from a neighbour does not. Middles exactly on the border
        // count as inside, and the first match wins.
        const Vec2 middle = (element.Bounds.Min + element.Bounds.Max) / 2.0f;
        if (element.Name == name && middle.x >= box.Min.x && middle.x <= box.Max.x && middle.y >= box.Min.y &&
            middle.y <= box.Max.y) {
            return element;
        }
    }
    return std::nullopt;
}

/// The cell of the grid that shows the rider's name.
std::optional<VisibleElement> CellOf(const Play& game, std::string_view riderName) {
    for (const VisibleElement& label : game.Elements()) {
        if (label.Name == "name" && label.Text == riderName) {
            // The label is smaller than its button, so the search box is stretched along y only: a
            // label from 500 to 530 searches 380 to 610 for the button's middle. A change to the
            // cell's layout may need new margins here.
            return Within(game, {label.Bounds.Min - Vec2(0, 120), label.Bounds.Max + Vec2(0, 80)}, "button");
        }
    }
    return std::nullopt;
}

// Adds up the screens instead of stopping at the first, so that an empty background (0) and two
// stacked screens (2) both differ from the 1 the test expects.
int BackgroundScreensShown(const Play& game) {
    return game.Shows("ScreenMain") + game.Shows("ScreenRiderSelection") + game.Shows("ScreenMissions") +
           game.Shows("ScreenTrials");
}

TEST(Navigation, TheRidersTabTakesTheBackgroundFromHomeAndQuickTapsLeaveOneScreen) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(saves);
    game.ReachHome();
    ASSERT_TRUE(game.Offers("btnRider"));
    ASSERT_TRUE(game.Offers("btnHome"));
    ASSERT_TRUE(game.Offers("btnTrial"));

    game.Press("btnRider");
    game.Reach("ScreenRiderSelection", 120);
    game.Step(2);
    EXPECT_FALSE(game.Shows("ScreenMain"));

    // Both positions are taken once, before the burst, so the taps do not depend on finding the
    // buttons again while screens are changing.
    const Vec2 riders = game.Find("btnRider")->Bounds.Center();
    const Vec2 home = game.Find("btnHome")->Bounds.Center();
    // Even taps go home and odd ones to the riders: tap 0 is home and tap 9 is riders, which is
    // why the riders screen must be the one left.
    for (int tap = 0; tap < 10; ++tap) {
        game.Tap(tap % 2 == 0 ? home : riders);
        game.Step();
    }
    // Gives the last switch time to finish before the screens are counted.
    game.Step(60);
    EXPECT_EQ(BackgroundScreensShown(game), 1);
    EXPECT_TRUE(game.Shows("ScreenRiderSelection")) << "the last tap was on the riders tab";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(RiderSelection, TappingARiderOpensThatRidersDetails) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(saves);
    game.ReachHome();
    game.Press("btnRider");
    game.Reach("ScreenRiderSelection", 120);
    game.Step(30);
    const std::optional<VisibleElement> cell = CellOf(game, "Solvey");
    ASSERT_TRUE(cell);
    game.Tap(cell->Bounds.Center());
    game.Reach("ScreenRiderDetails", 120);
    // The open screen is a component on an entity of the ui world. Asking it for its rider checks
    // that the tap chose the right one, not just that some details opened.
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    const Entity screen = ui.Filter<ui::UIScreenInstance<ui::ScreenRiderDetails>>().First();
    ASSERT_NE(screen, NoEntity);
    EXPECT_EQ(ui.Get<ui::UIScreenInstance<ui::ScreenRiderDetails>>(screen).Screen->ShownRider(), Riders::Solvey);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(RiderSelection, OpeningAnUnseenRidersDetailsTakesItsMarkAwayWithinTwoFrames) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& profile) {
        // The values are the rider, its level, whether it is unlocked and whether it was seen; the
        // final false is what puts the mark on the cell.
        profile.RiderProfiles->push_back(profile::RiderProfile{Riders::Solvey, 1, true, false});
    });
    Play game(saves);
    game.ReachHome();
    game.Press("btnRider");
    game.Reach("ScreenRiderSelection", 120);
    game.Step(30);
    // The box is kept because the mark is looked for in the same place after the tap, when the
    // details are showing.
    const Box2 solvey = CellOf(game, "Solvey")->Bounds;
    ASSERT_TRUE(Within(game, solvey, "Crumb"));

    game.Tap(solvey.Center());
    // A fixed two frames instead of Reach, because the time limit is part of what is tested: the
    // details, the seen flag and the vanished mark must all be there by then.
    game.Step(2);
    EXPECT_TRUE(game.Shows("ScreenRiderDetails"));
    EXPECT_TRUE(game.Shared().Profile->RidersProfile().WasRiderSeen(Riders::Solvey));
    EXPECT_FALSE(Within(game, solvey, "Crumb"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(RiderSelection, ShowsEveryRiderWithItsLevelTokensAndNewsAndBringsTheChosenOneIntoView) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& profile) {
        // Each entry sets up one kind of cell: Solvey is unseen, Varro is at the top level, and
        // Wendel is chosen but short of tokens. Emlyn is not added, and its cell is expected to be
        // locked.
        profile.RiderProfiles->push_back(profile::RiderProfile{Riders::Solvey, 1, true, false});
        profile.RiderProfiles->push_back(profile::RiderProfile{Riders::Varro, 10, true, true});
        profile.RiderProfiles->push_back(profile::RiderProfile{Riders::Wendel, 1, true, true});
        profile.Character = Riders::Wendel;
        // Starts a new wallet, so the balances are exactly the three pushed below.
        profile.Wallet.emplace();
        profile.Wallet->push_back({DataTags::Currencies::Coin, 5000});
        profile.Wallet->push_back({Tokens(Riders::Ilko), 15});
        profile.Wallet->push_back({Tokens(Riders::Wendel), 4});
    });
    Play game(saves);
    game.ReachHome();
    const Box2 ridersTab = game.Find("btnRider")->Bounds;
    EXPECT_TRUE(Within(game, ridersTab, "Crumb")) << "an unseen rider and an upgradable one wait";

    game.Press("btnRider");
    game.Reach("ScreenRiderSelection", 120);
    game.Step(40);
    EXPECT_FALSE(Within(game, game.Find("btnRider")->Bounds, "Crumb")) << "its own screen is shown";
    const std::optional<VisibleElement> chosen = CellOf(game, "Wendel");
    ASSERT_TRUE(chosen) << "the chosen rider, last in the grid, is scrolled into view";
    EXPECT_TRUE(Within(game, chosen->Bounds, "tokenCostText"));
    EXPECT_EQ(Within(game, chosen->Bounds, "tokenCostText")->Text, "4 / 10");

    // Pulls the grid 600 units along y, from Wendel's end back to Ilko's, and then lets the
    // scrolling come to rest.
    game.Drag({270, 300}, {270, 900});
    game.Step(60);
    const std::optional<VisibleElement> ilko = CellOf(game, "Ilko");
    ASSERT_TRUE(ilko);
    EXPECT_EQ(Within(game, ilko->Bounds, "level")->Text, "Level 1");
    // The count is not capped at the price: 15 tokens against a price of 10 read as they are, and
    // having enough is what earns the mark checked below.
    EXPECT_EQ(Within(game, ilko->Bounds, "tokenCostText")->Text, "15 / 10");
    EXPECT_TRUE(Within(game, ilko->Bounds, "Crumb")) << "it can be upgraded";
    EXPECT_TRUE(Within(game, CellOf(game, "Solvey")->Bounds, "Crumb")) << "it was won and not yet looked at";
    EXPECT_FALSE(Within(game, CellOf(game, "Emlyn")->Bounds, "level")) << "locked";
    EXPECT_EQ(Within(game, CellOf(game, "Varro")->Bounds, "tokenCostText")->Text, "MAX LEVEL");

    // The drag left the grid away from Wendel, so finding that cell after a round trip through
    // home shows that the screen scrolls to the chosen rider at each showing, not just the first.
    game.Press("btnHome");
    game.Reach("ScreenMain", 120);
    game.Press("btnRider");
    game.Reach("ScreenRiderSelection", 120);
    game.Step(40);
    EXPECT_TRUE(CellOf(game, "Wendel")) << "scrolled back on the next showing";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(RiderSelection, ADamagedProfileStillShowsACellForEveryRider) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& profile) {
        // Three kinds of damage: a tag that belongs to no rider, a level below the first, and one
        // far above the level 10 that reads as the maximum elsewhere. The chosen rider is the
        // unknown tag too, so there is no cell to scroll to.
        profile.RiderProfiles->push_back(profile::RiderProfile{DataTag(123456), 3, true, false});
        profile.RiderProfiles->push_back(profile::RiderProfile{Riders::Solvey, 0, true, true});
        profile.RiderProfiles->push_back(profile::RiderProfile{Riders::Emlyn, 99, true, true});
        profile.Character = DataTag(123456);
    });
    Play game(saves);
    game.ReachHome();
    game.Press("btnRider");
    game.Reach("ScreenRiderSelection", 120);
    game.Step(40);

    // The screen itself is asked for its portraits, so the count does not depend on which cells
    // are scrolled into view. FirstComponentOrThrow ends the test if the screen is absent.
    const auto& screen = *game.Systems()
                              .Worlds.ByName("ui")
                              .FirstComponentOrThrow<ui::UIScreenInstance<ui::ScreenRiderSelection>>()
                              .Screen;
    int cells = 0;
    using namespace Riders;
    // The riders are listed by hand, so a rider added to the game needs a name here and a higher
    // count below.
    for (const DataTag rider : {Ilko,   Abrin,  Calder, Dorrit, Emlyn, Fosco,  Hallam,  Ismay,  Joralt, Kesper,
                                Kirrin, Lusken, Marit,  Mosk,   Oriel, Quessa, Renwick, Solvey, Varro,  Wendel}) {
        cells += static_cast<bool>(screen.PortraitOf(rider));
    }
    EXPECT_EQ(cells, 20);
    EXPECT_TRUE(CellOf(game, "Ilko"));
    EXPECT_TRUE(game.Shows("ScreenRiderSelection"));
}

} // namespace
} // namespace kestrel
