// The profile panel over the live profile of a whole game.
#include "debug/panels/player/DebugPanelProfile.h"
#include "gamedata/Currencies.h"
#include "play/debug/PanelsGame.h"

namespace kestrel::debug::panels {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

// Each test builds its own panel once the game has started, because Enter dereferences
// _profilePanel and SetUp leaves it null.
class ProfilePanel : public PanelsGame {
protected:
    // A fatal failure inside Start returns only from Start; the macro makes SetUp return as well,
    // so that no test body runs on a half-started game.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(false)); }

    /// Types into the field, lets the write end and the panel refresh.
    void Enter(std::string_view field, std::string text, int index = 0) {
        Finish(_panel.Type(_panel.Find<FakeInputField>(field, index), std::move(text)));
        _panel.Update(*_profilePanel);
    }
    [[nodiscard]] std::string Shown(std::string_view field, int index = 0) const {
        return _panel.Find<FakeInputField>(field, index).Text;
    }
    // Reads the live profile, not the saved one. The lookup may add a missing currency entry, so
    // an item that never had tokens can be asked for too.
    [[nodiscard]] int Tokens(DataTag item) const {
        return Profile().ShopProfile().GetOrAddCurrency(gamedata::Currencies::GetTokenCurrencyOrDefault(item)).Count;
    }

    std::shared_ptr<DebugPanelProfile> _profilePanel;
};

TEST_F(ProfilePanel, TypedCountsReachTheStoredProfile) {
    _profilePanel = Build<DebugPanelProfile>();
    EXPECT_EQ(Shown("COINS"), std::to_string(Profile().CurrencyProfile().Coins()));
    // The profile counts levels from 0 and the field from 1, so typing 3 below must store 2.
    EXPECT_EQ(Shown("Level"), std::to_string(Profile().ProgressionProfile().Level() + 1));

    Enter("COINS", "500");
    Enter("Level", "3");
    Enter("RUNS", "0");
    EXPECT_THAT(_panel.Failures, IsEmpty());
    EXPECT_EQ(Shown("COINS"), "500");
    EXPECT_EQ(Shown("Level"), "3");
    EXPECT_EQ(Profile().CurrencyProfile().Coins(), 500);
    // Read back from the save, so a write that changed only the profile in memory would fail here.
    const profile::Profile stored = _saves.ReadProfile();
    EXPECT_EQ(stored.Level, 2);
    EXPECT_EQ(stored.Runs, 0);
    EXPECT_EQ(profile::PlayerProfile(stored).CurrencyProfile().Coins(), 500);
}

TEST_F(ProfilePanel, ValuesThatTheProfileNeverHoldsAreRefusedAndTheFieldComesBack) {
    _profilePanel = Build<DebugPanelProfile>();
    const int levels = Container().Get<profile::IPlayerLevelService>().MaxProgression();
    const profile::Profile before = _saves.ReadProfile();
    const struct {
        std::string_view field;
        std::string text;
    } cases[] = {
        {"COINS", "abc"},
        {"COINS", "-1"},
        {"KEYS", "-3"},
        {"RUNS", "-1"},
        {"Level", "0"},
        {"Level", "-2"},
        {"Level", std::to_string(levels + 1)},
        {"COINS", "1,5"},
    };
    for (const auto& [field, text] : cases) {
        const std::string shown = Shown(field);
        // Emptied for each case, so that SizeIs(1) counts the refusal of this entry alone.
        _panel.Failures.clear();
        Enter(field, text);
        EXPECT_THAT(_panel.Failures, SizeIs(1)) << field << " " << text;
        EXPECT_EQ(Shown(field), shown) << field << " " << text;
    }
    const profile::Profile after = _saves.ReadProfile();
    EXPECT_EQ(after.Level, before.Level);
    EXPECT_EQ(after.Runs, before.Runs);
    EXPECT_EQ(profile::PlayerProfile(after).CurrencyProfile().Coins(),
              profile::PlayerProfile(before).CurrencyProfile().Coins());
    // The live profile is checked besides the stored one, since a refused value could linger in
    // memory without being saved.
    EXPECT_EQ(Profile().ProgressionProfile().Level(), before.Level);

    // The last level of the table is a level.
    Enter("Level", std::to_string(levels));
    // With a table of 20 levels, 20 is accepted and held as 19, while 21 was refused above.
    EXPECT_EQ(Profile().ProgressionProfile().Level(), levels - 1);
}

TEST_F(ProfilePanel, TokensAreAddedToTheChosenRiderAndToTheSelectedBoard) {
    _profilePanel = Build<DebugPanelProfile>();
    const DataTag rider = _profilePanel->SelectedCharacter();
    // Adds the difference to reach exactly 10 whatever the rider held: 3 tokens get 7 more.
    Profile().ShopProfile().AddCurrency(gamedata::Currencies::GetTokenCurrencyOrDefault(rider), 10 - Tokens(rider));
    _profilePanel = Make<DebugPanelProfile>();
    // A fresh harness drops the first panel's controls, so index 0 finds the field of the panel
    // made after the tokens changed.
    _panel = PanelHarness();
    _panel.Build(*_profilePanel);
    ASSERT_EQ(Shown("TOKENS", 0), "10");
    // The typed number is an amount to add, not a new total: 10 and 5 give 15, then -10 leaves 5.
    Enter("TOKENS", "5", 0);
    EXPECT_EQ(Tokens(rider), 15);
    EXPECT_EQ(Shown("TOKENS", 0), "15");
    Enter("TOKENS", "-10", 0);
    EXPECT_EQ(Tokens(rider), 5);

    // The board whose tokens are shown is the one that the dropdown marks: the profile's.
    auto& boards = Container().Get<economy::IBoardService>();
    const DataTag board = boards.GetSelectedBoardProfile().Id;
    EXPECT_EQ(_profilePanel->SelectedBoard(), board);
    EXPECT_EQ(_panel.FindDropdown(1).SelectedId(), std::to_string(board.Id()));
    // The board's tokens were not set beforehand, so the check is relative to what it holds.
    const int before = Tokens(board);
    Enter("TOKENS", "7", 1);
    EXPECT_EQ(Tokens(board), before + 7);
}

TEST_F(ProfilePanel, SkipLaysANewRunAndAMenuClosedMeanwhileLeavesTimeRunning) {
    _profilePanel = Build<DebugPanelProfile>();
    Shared().Time.Paused = true;
    // The task is kept rather than finished at once, so that the panel can be destroyed while the
    // skip is still under way.
    const Task<> skip = _panel.Click(_panel.Find<FakeButton>("SKIP"));
    // The menu closes in the same frame: its panels go, and it lets game time run.
    _profilePanel->DestroyPanel();
    // Must come before Finish: the rest of the skip then runs with the menu gone, and a pause set
    // by it would show below.
    Shared().Time.Paused = false;
    Finish(skip);
    EXPECT_THAT(_panel.Failures, IsEmpty());
    EXPECT_EQ(Profile().ProgressionProfile().TutorialStep(), std::numeric_limits<int>::max());
    // A new endless run is laid behind home, and home waits for the tap to play with the game running.
    EXPECT_EQ(State(), run::GameState::Home);
    // Steps some frames first, so that a pause arriving late is caught as well.
    _game.Drive->Step(30);
    EXPECT_FALSE(Shared().Time.Paused);
    EXPECT_GT(Shared().Time.Delta, 0);
}

TEST_F(ProfilePanel, ResetWhileTheMenuStaysOpenPausesAgainOnceTheRunIsReady) {
    _profilePanel = Build<DebugPanelProfile>();
    Shared().Time.Paused = true;
    Finish(_panel.Click(_panel.Find<FakeButton>("RESET")));
    EXPECT_THAT(_panel.Failures, IsEmpty());
    EXPECT_EQ(Profile().ProgressionProfile().TutorialStep(), 0);
    // Unlike in the skip test, the panel was never destroyed, so the pause must hold again after
    // the reset.
    EXPECT_TRUE(Shared().Time.Paused);
    EXPECT_EQ(_saves.ReadProfile().TutorialStep, 0);
}

} // namespace
} // namespace kestrel::debug::panels
