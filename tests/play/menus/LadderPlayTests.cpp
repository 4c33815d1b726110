#include "engine/base/Files.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::Contains;
using testing::IsEmpty;

int Coins(const profile::Profile& profile) {
    for (const profile::CurrencyPair& pair : profile.Wallet.value_or(std::vector<profile::CurrencyPair>{})) {
        if (pair.DataTag == DataTags::Currencies::Coin) {
            return pair.Count;
        }
    }
    return 0;
}

/// The reward button of the player ladder that reads `text`.
std::optional<VisibleElement> RewardButton(const Play& game, std::string_view text) {
    for (const VisibleElement& element : game.Elements()) {
        if (element.Name == "ClaimRewardButton" && element.Text == text) {
            return element;
        }
    }
    return std::nullopt;
}

void OpenPlayerLadder(Play& game) {
    game.ReachHome();
    game.Press("btnPlayerScoreLadder");
    game.Reach("ScreenPlayerLadder", 120);
    game.Step(180);
}

TEST(PlayerLadder, AClaimPaysTheStepOnceAndARestartShowsItClaimed) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 3; });
    {
        Play game(saves);
        OpenPlayerLadder(game);
        const std::optional<VisibleElement> coins = RewardButton(game, "300");
        ASSERT_TRUE(coins && coins->Enabled) << "the level-2 step is reached and waits";
        EXPECT_TRUE(RewardButton(game, "Solvey")) << "the list eases to the lowest step not yet claimed";
        const Vec2 where = coins->Bounds.Center();
        game.Tap(where);
        game.Step();
        game.Tap(where);
        game.Step(30);
        game.Tap(where);
        game.Step(30);
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    const profile::Profile stored = saves.ReadProfile();
    EXPECT_EQ(Coins(stored), 300) << "three taps pay the step once";
    EXPECT_THAT(stored.PlayerLadderClaimed.value_or(std::vector<std::string>{}), Contains("level-2"));

    Play again(saves);
    OpenPlayerLadder(again);
    const std::optional<VisibleElement> claimed = RewardButton(again, "300");
    ASSERT_TRUE(claimed);
    EXPECT_FALSE(claimed->Enabled);
    again.Tap(claimed->Bounds.Center());
    again.Step(30);
    again.Press("close");
    again.Step(60);
    EXPECT_EQ(Coins(saves.ReadProfile()), 300);
}

TEST(PlayerLadder, OfflineADistrictStepExplainsAndChangesNothing) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) {
        veteran.Level = 10;
        veteran.PlayerLadderClaimed =
            std::vector<std::string>{"level-2", "level-3", "level-5", "level-6", "level-8", "level-9", "level-10"};
    });
    Play game(saves);
    OpenPlayerLadder(game);
    game.Step(120);
    const std::string before = ReadFile(saves.Path() / "profile");
    const std::optional<VisibleElement> park = RewardButton(game, "Downtown");
    ASSERT_TRUE(park && park->Enabled);
    game.Tap(park->Bounds.Center());
    game.Reach("ScreenDialogue", 60);
    EXPECT_TRUE(game.ShowsText("You're offline"));
    game.Press("buttonContinue");
    game.Step(60);
    game.Press("close");
    game.Step(120);
    EXPECT_TRUE(game.Shows("ScreenMain"));
    EXPECT_EQ(ReadFile(saves.Path() / "profile"), before);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(PlayerLadder, TheRiderOfLevelThreeIsWonThroughTheUnlockScreen) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) {
        veteran.Level = 2;
        veteran.PlayerLadderClaimed = std::vector<std::string>{"level-2"};
    });
    Play game(saves);
    OpenPlayerLadder(game);
    const std::optional<VisibleElement> rider = RewardButton(game, "Solvey");
    ASSERT_TRUE(rider && rider->Enabled);
    game.Tap(rider->Bounds.Center());
    game.Reach("ScreenRiderUnlockReward", 300);
    game.Step(30);
    const profile::Profile stored = saves.ReadProfile();
    EXPECT_THAT(stored.PlayerLadderClaimed.value_or(std::vector<std::string>{}), Contains("level-3"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
