/*
 * Opens the board selection screen over home and checks choosing, equipping, upgrading and
 * previewing boards. A small helper shows the screen with callbacks that record what it reports,
 * and the tests then mix presses on real buttons with direct calls to the screen. Results are read
 * from three places: the screen itself, the running profile, and the profile stored once the game
 * has gone. The upgrade tests depend on order, because a paid upgrade starts a timeline that
 * blocks further choices until it ends or the screen closes.
 */
#include "economy/boards/BoardService.h"
#include "engine/scene/Scene.h"
#include "gamedata/Currencies.h"
#include "play/support/Play.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/home/boards/BoardSelectionContexts.h"
#include "ui/screens/home/boards/ScreenBoardSelection.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <fstream>

namespace kestrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr DataTag Abrin = DataTags::Boards::Abrin;
constexpr DataTag Ilko = DataTags::Boards::Ilko;

/// A veteran who owns Abrin's board, has not looked at it yet, and has not won Ilko's; with `coins` and enough of
/// Abrin's board tokens for its next level.
void WriteBoardOwner(const SaveFolder& saves, int coins = 0) {
    // The board is added behind any the veteran already has, with the list created if there is
    // none. The wallet, however, is replaced whole: only the given coins and 100 tokens remain.
    saves.WriteVeteran([&](profile::Profile& profile) {
        if (!profile.BoardProfiles) {
            profile.BoardProfiles.emplace();
        }
        profile.BoardProfiles->push_back(
            profile::BoardProfile{.Id = Abrin, .Level = 1, .IsUnlocked = true, .WasSeen = false});
        profile.Wallet = {{{DataTags::Currencies::Coin, coins}, {Currencies::GetTokenCurrencyOrDefault(Abrin), 100}}};
    });
}

/// The resident memory of this process.
long ResidentBytes() {
    // The first two numbers in the file are the total and the resident size, both in pages, so the
    // second is multiplied by the page size. If the file cannot be read, both stay 0 and so does
    // the result.
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Opens the screen and keeps a record of its answers: every board equipped, in order, and how
// often it was closed. The callbacks point back to this object, so it must not be moved or copied
// while the screen can still call them.
struct BoardScreen {
    Play& Game;
    std::vector<DataTag> Equipped;
    int Closed = 0;

    // Shows the screen through the main menu's layout with a context of its own, so the equipped
    // board can be chosen per call and the answers come here. The 30 frames at the end let the
    // opening settle before a test touches anything.
    void Open(DataTag equipped = DataTags::Boards::Default) {
        auto context = std::make_shared<ui::BoardSelectionActivationContext>();
        context->CurrentEquipedBoard = equipped;
        context->OnEquipeBoard = [this](DataTag board) { Equipped.push_back(board); };
        context->OnCloseBoardSelection = [this] { ++Closed; };
        ui::UILayouts::Get(DataTags::Layouts::MainMenu).Show(DataTags::Screens::BoardSelection, context);
        Game.Reach("ScreenBoardSelection", 300);
        Game.Step(30);
    }
    // Looks the screen up anew on each call and throws if there is none, so it may be used only
    // after Open. References taken from it should not be kept across a close.
    [[nodiscard]] ui::ScreenBoardSelection& Screen() const {
        return *Game.Game()
                    .Entry()
                    .Container()
                    .Get<EcsWorlds>()
                    .ByName("ui")
                    .FirstComponentOrThrow<ui::UIScreenInstance<ui::ScreenBoardSelection>>()
                    .Screen;
    }
    [[nodiscard]] bool Showing() const { return Game.Shows("ScreenBoardSelection"); }
};

TEST(BoardSelection, OnlyAnUnlockedBoardCanBeEquippedAndTheNextRunRidesIt) {
    SaveFolder saves;
    WriteBoardOwner(saves);
    {
        Play game(saves);
        game.ReachHome();
        BoardScreen boards{game};
        boards.Open();
        EXPECT_TRUE(game.Find("EquippedLabel")) << "the board ridden now is marked as such";

        // The second argument says whether the board is unlocked: false for Ilko's, true for
        // Abrin's.
        boards.Screen().ClickedToSelectNewBoard(Ilko, false);
        game.Step(2);
        EXPECT_TRUE(game.Find("LockedLabel"));
        game.Press("equipButton");
        game.Step(10);
        // Pressing equip on a locked board neither closes the screen nor reports a choice.
        EXPECT_TRUE(boards.Showing());
        EXPECT_THAT(boards.Equipped, IsEmpty());

        boards.Screen().ClickedToSelectNewBoard(Abrin, true);
        game.Step(2);
        game.Press("equipButton");
        game.Step(10);
        EXPECT_FALSE(boards.Showing());
        EXPECT_THAT(boards.Equipped, ElementsAre(Abrin));
        // Equipping closes the screen by itself and is reported only through the equip callback.
        // The close callback belongs to closeButton.
        EXPECT_EQ(boards.Closed, 0);

        game.StartRun();
        EXPECT_EQ(game.Game().Entry().Container().Get<economy::IBoardService>().GetPlayerSelectedBoardData().DataTag,
                  Abrin);
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    // Read after the block has ended and the game is gone, so it shows what was really stored.
    EXPECT_EQ(saves.ReadProfile().SelectedBoard, Abrin);
}

TEST(BoardSelection, LookingAtANewBoardMarksItSeenShowsItsUpgradesAndADragSpinsIt) {
    SaveFolder saves;
    WriteBoardOwner(saves);
    Play game(saves);
    game.ReachHome();
    BoardScreen boards{game};
    boards.Open();
    const auto& widgets = boards.Screen().Widgets();
    EXPECT_EQ(widgets.size(), 17u);
    // The mark is there because the save has this board unlocked but not seen. Selecting it below
    // clears the mark on the widget and in the service alike.
    EXPECT_TRUE(widgets.at(Abrin)->IsShowingBreadcrumb());
    EXPECT_TRUE(widgets.at(Ilko)->Object().ActiveSelf());

    boards.Screen().ClickedToSelectNewBoard(Abrin, true);
    game.Step(2);
    EXPECT_FALSE(widgets.at(Abrin)->IsShowingBreadcrumb());
    EXPECT_FALSE(game.Game().Entry().Container().Get<economy::IBoardService>().IsBoardUnlockedButNotSeen(Abrin));
    EXPECT_EQ(boards.Screen().UpgradePanel().CurrentContext().UpgradeStepLayoutData.UpgradableElement.DataTag, Abrin);
    EXPECT_EQ(game.Text("NameText"), game.Text("boardName"));
    ASSERT_TRUE(boards.Screen().Preview().Board());

    const Quat before = boards.Screen().Preview().Pedestal()->LocalRotation();
    game.Drag({100, 250}, {400, 250});
    game.Step(3);
    // The dot product of two equal unit quaternions is 1, and it falls with the cosine of half the
    // angle between them. A turn of 10 degrees gives about 0.9962, which is 0.0038 away from 1 and
    // far over the limit.
    EXPECT_GT(std::abs(glm::dot(before, boards.Screen().Preview().Pedestal()->LocalRotation()) - 1), 1e-4f);
    // Left alone, it turns back to its rest pose by itself.
    game.Step(240);
    // The absolute value is taken because a quaternion and its negative are the same rotation.
    // Above 0.9999 means within about 1.6 degrees of the rest pose.
    EXPECT_GT(std::abs(glm::dot(Quat(), boards.Screen().Preview().Pedestal()->LocalRotation())), 0.9999f);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(BoardSelection, TheStartingBoardSaysInItsPerksPlaceThatItHasNoneAndABoardWithPerksShowsThem) {
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(768, 1024)}) {
        const std::string where = fmt::format("at {}x{}", size.x, size.y);
        SaveFolder saves;
        WriteBoardOwner(saves);
        drive::DriverOptions options = Play::Options(saves);
        options.Size = size;
        Play game(options);
        game.ReachHome();
        BoardScreen boards{game};
        boards.Open();
        ASSERT_EQ(boards.Screen().SelectedBoard(), DataTags::Boards::Default);
        const std::optional<VisibleElement> none = game.Find("NoPerks");
        // Has to stop the test when the text is missing, since its bounds are read through the
        // optional below.
        ASSERT_TRUE(none) << where;
        EXPECT_EQ(none->Text, "No perk: upgrades raise the multiplier.");
        EXPECT_FALSE(game.Find("PerkButton")) << where;
        // Between the ribbon with the board's level and the row of the upgrade.
        EXPECT_GE(none->Bounds.Min.y, game.Find("LevelText")->Bounds.Max.y) << where;
        // Screen coordinates grow downwards, so the lower edge of the text has to come before the
        // upper edge of the slider.
        EXPECT_LE(none->Bounds.Max.y, game.Find("UpgradeSlider")->Bounds.Min.y) << where;

        boards.Screen().ClickedToSelectNewBoard(Abrin, true);
        game.Step(2);
        EXPECT_FALSE(game.Find("NoPerks")) << where;
        EXPECT_TRUE(game.Offers("PerkButton")) << where;
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
}

// Follows two upgrades: one tapped twice and left to finish, and one cut off by closing the
// screen. The strip of boards must be locked during the timeline and free again after either
// ending.
TEST(BoardSelection, AnUpgradePaysOnceAndItsTimelineKeepsTheStripStillUntilItEndsOrTheScreenCloses) {
    SaveFolder saves;
    WriteBoardOwner(saves, 50'000);
    Play game(saves);
    game.ReachHome();
    BoardScreen boards{game};
    profile::PlayerProfile& profile = *game.Shared().Profile;
    const auto level = [&] { return profile.PlayerBoardsProfile().GetBoardProfile(Abrin).Level; };
    boards.Open();
    boards.Screen().ClickedToSelectNewBoard(Abrin, true);

    boards.Screen().OnBoardUpgrade();
    // Called again with no frame in between. The level goes from 1 to 2 and not to 3, so the
    // second call is turned away by the timeline that the first has started.
    boards.Screen().OnBoardUpgrade();
    EXPECT_TRUE(boards.Screen().IsAnimating());
    EXPECT_EQ(level(), 2);
    const int coinsAfterOne = profile.CurrencyProfile().Coins();
    EXPECT_LT(coinsAfterOne, 50'000);
    boards.Screen().ClickedToSelectNewBoard(Ilko, false);
    EXPECT_EQ(boards.Screen().SelectedBoard(), Abrin) << "the strip takes no tap while the timeline plays";
    game.Step(120);
    EXPECT_FALSE(boards.Screen().IsAnimating());
    // Level and coins are checked again after the timeline, to show that the second tap was
    // dropped and not kept for later.
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(profile.CurrencyProfile().Coins(), coinsAfterOne);

    // A second upgrade cut short by closing the screen must not leave the next one's strip dead.
    boards.Screen().OnBoardUpgrade();
    EXPECT_TRUE(boards.Screen().IsAnimating());
    game.Press("closeButton");
    game.Step(10);
    EXPECT_EQ(boards.Closed, 1);
    EXPECT_FALSE(boards.Showing());
    // Opens the screen again after the interrupted timeline. Were the animating state carried
    // over, the strip would refuse the tap on Ilko's board.
    boards.Open();
    EXPECT_FALSE(boards.Screen().IsAnimating());
    boards.Screen().ClickedToSelectNewBoard(Ilko, false);
    EXPECT_EQ(boards.Screen().SelectedBoard(), Ilko);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(BoardSelection, AFreshlyLoadedScreenOpensOnAnEquippedBoardThatHasPerks) {
    SaveFolder saves;
    WriteBoardOwner(saves);
    Play game(saves);
    game.ReachHome();
    BoardScreen boards{game};
    // The first round loads the screen and the second opens it again, and both must start on the
    // board given in the context.
    for (int round = 0; round < 2; ++round) {
        boards.Open(Abrin);
        EXPECT_EQ(boards.Screen().SelectedBoard(), Abrin);
        game.Press("closeButton");
        game.Step(10);
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(BoardSelection, WithoutTheCoinsAnUpgradeTakesNothing) {
    SaveFolder saves;
    WriteBoardOwner(saves, 10);
    Play game(saves);
    game.ReachHome();
    BoardScreen boards{game};
    boards.Open();
    boards.Screen().ClickedToSelectNewBoard(Abrin, true);

    boards.Screen().OnBoardUpgrade();
    EXPECT_FALSE(boards.Screen().IsAnimating());
    // The button's animator changes state as frames pass, so the refusal can be read only after a
    // step.
    game.Step(2);
    EXPECT_EQ(boards.Screen().UpgradePanel().UpgradeButton->ButtonAnimator->CurrentState().Name, "Denied");
    EXPECT_EQ(game.Shared().Profile->PlayerBoardsProfile().GetBoardProfile(Abrin).Level, 1);
    EXPECT_EQ(game.Shared().Profile->CurrencyProfile().Coins(), 10);
}

// Tells apart two taps that both buy nothing: one with enough coins, which leaves the button at
// rest, and one without, which shakes it even though the timeline is still playing.
TEST(BoardSelection, ATapWhileTheLastUpgradePlaysBuysNothingAndShakesTheButtonOnlyWhenItCouldNotBuy) {
    SaveFolder saves;
    WriteBoardOwner(saves, 50'000);
    Play game(saves);
    game.ReachHome();
    BoardScreen boards{game};
    profile::PlayerProfile& profile = *game.Shared().Profile;
    boards.Open();
    boards.Screen().ClickedToSelectNewBoard(Abrin, true);
    const auto& animator = boards.Screen().UpgradePanel().UpgradeButton->ButtonAnimator;

    boards.Screen().OnBoardUpgrade();
    ASSERT_TRUE(boards.Screen().IsAnimating());
    boards.Screen().OnBoardUpgrade();
    game.Step(2);
    EXPECT_EQ(animator->CurrentState().Name, "Rest") << "enough coins: the tap waits for the timeline";

    // The coins are taken away in the middle of the timeline, so the next tap fails for want of
    // coins and not only because of the wait.
    profile.CurrencyProfile().SetCoins(0);
    boards.Screen().OnBoardUpgrade();
    game.Step(2);
    EXPECT_TRUE(boards.Screen().IsAnimating());
    EXPECT_EQ(animator->CurrentState().Name, "Denied");
    // Level 2 comes from the first upgrade alone.
    EXPECT_EQ(profile.PlayerBoardsProfile().GetBoardProfile(Abrin).Level, 2);
    EXPECT_EQ(profile.CurrencyProfile().Coins(), 0);
}

TEST(BoardSelection, OpeningAndClosingTwentyTimesLeavesNothingBehind) {
    SaveFolder saves;
    WriteBoardOwner(saves);
    Play game(saves);
    game.ReachHome();
    BoardScreen boards{game};
    // One round is played before anything is counted, so what the first opening loads and keeps is
    // part of the baseline and not taken for a leak.
    boards.Open();
    game.Press("closeButton");
    game.Step(30);
    const int objects = PerGame<Scene>().ObjectCount();
    const int entities = game.World().EntityCount();
    // The growth allowed below is 2 MiB over twenty rounds, or about 100 KiB a round. Objects and
    // entities have no such margin and must match exactly.
    [[maybe_unused]] const long memory = ResidentBytes();

    for (int round = 0; round < 20; ++round) {
        boards.Open();
        game.Press("closeButton");
        game.Step(10);
    }
    game.Step(30);
    // Twenty rounds and the one before the baseline.
    EXPECT_EQ(boards.Closed, 21);
    EXPECT_EQ(PerGame<Scene>().ObjectCount(), objects);
    EXPECT_EQ(game.World().EntityCount(), entities);
    RecordProperty("KiB left", static_cast<int>((ResidentBytes() - memory) / 1024));
#if !__has_feature(address_sanitizer)
    // The address sanitizer keeps freed blocks aside for a while, so only a plain build can weigh what is left.
    EXPECT_LT(ResidentBytes() - memory, 2L << 20);
#endif
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// The profile holds a board that does not exist, one at level 0 and one at level 99, and the board
// it has selected is the one that does not exist.
TEST(BoardSelection, ADamagedProfileStillShowsEveryBoardAndItsPanel) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& profile) {
        profile.BoardProfiles.emplace();
        profile.BoardProfiles->push_back(profile::BoardProfile{.Id = DataTag(654321), .Level = 2, .IsUnlocked = true});
        profile.BoardProfiles->push_back(profile::BoardProfile{.Id = Abrin, .Level = 0, .IsUnlocked = true});
        profile.BoardProfiles->push_back(profile::BoardProfile{.Id = Ilko, .Level = 99, .IsUnlocked = true});
        profile.SelectedBoard = DataTag(654321);
    });
    Play game(saves);
    game.ReachHome();
    BoardScreen boards{game};
    boards.Open();
    // The same number as with a sound profile: the unknown board adds no widget and takes none
    // away.
    EXPECT_EQ(boards.Screen().Widgets().size(), 17u);
    // These two carry the levels that are out of range, so selecting them makes the panel and the
    // preview work with 0 and 99.
    for (const DataTag board : {Abrin, Ilko}) {
        boards.Screen().ClickedToSelectNewBoard(board, true);
        game.Step(5);
        EXPECT_EQ(boards.Screen().UpgradePanel().CurrentContext().UpgradeStepLayoutData.UpgradableElement.DataTag,
                  board);
        EXPECT_TRUE(boards.Screen().Preview().Board());
    }
    EXPECT_TRUE(boards.Showing());
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
