#include "economy/boards/BoardService.h"
#include "engine/scene/Scene.h"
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

/// A veteran who owns Abrin's board, has not looked at it yet, and has not won Ilko's.
void WriteBoardOwner(const SaveFolder& saves) {
    saves.WriteVeteran([](profile::Profile& profile) {
        if (!profile.BoardProfiles) {
            profile.BoardProfiles.emplace();
        }
        profile.BoardProfiles->push_back(
            profile::BoardProfile{.Id = Abrin, .Level = 1, .IsUnlocked = true, .WasSeen = false});
    });
}

/// The resident memory of this process.
long ResidentBytes() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

struct BoardScreen {
    Play& Game;
    std::vector<DataTag> Equipped;
    int Closed = 0;

    void Open() {
        auto context = std::make_shared<ui::BoardSelectionActivationContext>();
        context->CurrentEquipedBoard = DataTags::Boards::Default;
        context->OnEquipeBoard = [this](DataTag board) { Equipped.push_back(board); };
        context->OnCloseBoardSelection = [this] { ++Closed; };
        ui::UILayouts::Get(DataTags::Layouts::MainMenu).Show(DataTags::Screens::BoardSelection, context);
        Game.Reach("ScreenBoardSelection", 300);
        Game.Step(30);
    }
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

        boards.Screen().ClickedToSelectNewBoard(Ilko, false);
        game.Step(2);
        EXPECT_TRUE(game.Find("LockedLabel"));
        game.Press("equipButton");
        game.Step(10);
        EXPECT_TRUE(boards.Showing());
        EXPECT_THAT(boards.Equipped, IsEmpty());

        boards.Screen().ClickedToSelectNewBoard(Abrin, true);
        game.Step(2);
        game.Press("equipButton");
        game.Step(10);
        EXPECT_FALSE(boards.Showing());
        EXPECT_THAT(boards.Equipped, ElementsAre(Abrin));
        EXPECT_EQ(boards.Closed, 0);

        game.StartRun();
        EXPECT_EQ(game.Game().Entry().Container().Get<economy::IBoardService>().GetPlayerSelectedBoardData().DataTag,
                  Abrin);
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    EXPECT_EQ(saves.ReadProfile().SelectedBoard, Abrin);
}

TEST(BoardSelection, LookingAtANewBoardMarksItSeenAndAnUpgradeTimelineCutShortLeavesTheStripAlive) {
    SaveFolder saves;
    WriteBoardOwner(saves);
    Play game(saves);
    game.ReachHome();
    BoardScreen boards{game};
    boards.Open();
    const auto& widgets = boards.Screen().Widgets();
    EXPECT_EQ(widgets.size(), 17u);
    EXPECT_TRUE(widgets.at(Abrin)->IsShowingBreadcrumb());
    EXPECT_TRUE(widgets.at(Ilko)->Object().ActiveSelf());

    boards.Screen().ClickedToSelectNewBoard(Abrin, true);
    EXPECT_FALSE(widgets.at(Abrin)->IsShowingBreadcrumb());
    EXPECT_TRUE(game.Game().Entry().Container().Get<economy::IBoardService>().IsBoardUnlockedButNotSeen(Abrin) ==
                false);

    // While an upgrade plays, taps on the strip are ignored; a hide in the middle must not leave it so.
    boards.Screen().SetPlayingBoardAnimation(true);
    boards.Screen().ClickedToSelectNewBoard(Ilko, false);
    EXPECT_EQ(boards.Screen().SelectedBoard(), Abrin);
    game.Press("closeButton");
    game.Step(10);
    EXPECT_EQ(boards.Closed, 1);
    EXPECT_FALSE(boards.Showing());

    boards.Open();
    boards.Screen().ClickedToSelectNewBoard(Ilko, false);
    EXPECT_EQ(boards.Screen().SelectedBoard(), Ilko);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(BoardSelection, OpeningAndClosingTwentyTimesLeavesNothingBehind) {
    SaveFolder saves;
    WriteBoardOwner(saves);
    Play game(saves);
    game.ReachHome();
    BoardScreen boards{game};
    boards.Open();
    game.Press("closeButton");
    game.Step(30);
    const int objects = PerGame<Scene>().ObjectCount();
    const int entities = game.World().EntityCount();
    [[maybe_unused]] const long memory = ResidentBytes();

    for (int round = 0; round < 20; ++round) {
        boards.Open();
        game.Press("closeButton");
        game.Step(10);
    }
    game.Step(30);
    EXPECT_EQ(boards.Closed, 21);
    EXPECT_EQ(PerGame<Scene>().ObjectCount(), objects);
    EXPECT_EQ(game.World().EntityCount(), entities);
#if !__has_feature(address_sanitizer)
    // The address sanitizer keeps freed blocks aside for a while, so only a plain build can weigh what is left.
    EXPECT_LT(ResidentBytes() - memory, 2L << 20);
#endif
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
