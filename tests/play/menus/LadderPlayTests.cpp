/*
 * Plays the player ladder and the score ladder: claiming steps, winning riders and districts, and
 * opening the screens again and again. Most tests write a save with a chosen level and list of
 * claimed steps, open the ladder, tap a reward button found by its text, and then compare the
 * wallet, the bar and the stored profile. The wallet is paid at the claim, while the bar may wait
 * for a screen to present the reward, so the two are read separately. Tests that need other
 * rewards replace the first step's through the built-in content service before the game loads its
 * data. Rows are counted from zero, and row i is the step of level i + 2.
 */
#include "economy/rewards/CurrencyPresenter.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/layout/UIRect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "standins/server/StandInServices.h"
#include "startup/Game.h"
#include "ui/library/UILayouts.h"
#include "ui/screens/home/ScreenMain.h"
#include "ui/screens/ladders/LadderWidgets.h"
#include "ui/screens/ladders/ScreenPlayerLadder.h"
#include "ui/screens/ladders/ScreenScoreLadder.h"
#include "ui/screens/rewards/ScreenDistrictUnlockReward.h"

#include <gmock/gmock.h>

#include <fstream>
#include <unistd.h>

namespace kestrel {
namespace {

using testing::Contains;
using testing::IsEmpty;

// Gives 0 both for a profile without a wallet and for a wallet without coins. value_or returns a
// vector by value, and the loop keeps it alive until it ends.
int Coins(const profile::Profile& profile) {
    for (const profile::CurrencyPair& pair : profile.Wallet.value_or(std::vector<profile::CurrencyPair>{})) {
        if (pair.DataTag == DataTags::Currencies::Coin) {
            return pair.Count;
        }
    }
    return 0;
}

/// The reward button of a ladder that reads `text`: one that can be pressed, if there is one.
std::optional<VisibleElement> RewardButton(const Play& game, std::string_view text) {
    std::optional<VisibleElement> found;
    for (const VisibleElement& element : game.Elements()) {
        // Several rows can read the same amount, so a later match replaces an earlier one only if
        // it can be pressed and the earlier one cannot. Of three buttons reading 300, disabled,
        // enabled and enabled, the second is returned.
        if (element.Name == "ClaimRewardButton" && element.Text == text &&
            (!found || (!found->Enabled && element.Enabled))) {
            found = element;
        }
    }
    return found;
}

// Gives an empty Ref when the screen has no instance. The tests hold the result while a screen is
// closed and opened again, and read the same object afterwards.
template <class Screen>
Ref<Screen> Shown(Play& game) {
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    const Entity screen = ui.Filter<ui::UIScreenInstance<Screen>>().First();
    return screen == NoEntity ? Ref<Screen>() : ui.Get<ui::UIScreenInstance<Screen>>(screen).Screen;
}

/// The resident memory of this process.
long ResidentBytes() {
    // The first two fields of statm are the total and the resident size, both in pages: 2,560
    // resident pages of 4,096 bytes are 10,485,760 bytes. Both start at 0, which is also the
    // result if the file cannot be opened.
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// A district that is listed but still locked does not count, and neither does an empty entry or a
// profile without a list.
bool HasDistrict(const profile::Profile& profile, DataTag district) {
    if (!profile.DistrictProfiles) {
        return false;
    }
    return std::ranges::any_of(*profile.DistrictProfiles, [district](const auto& entry) {
        return entry && entry->Id == district && entry->IsUnlocked;
    });
}

/// The shipped player ladder, online, with other rewards for its first step, and other documents beside it.
std::function<void(startup::Game&)> FirstStepGives(const std::vector<std::pair<DataTag, int>>& rewards,
                                                   const std::vector<std::pair<std::string, std::string>>& also = {}) {
    // Captures copies, because the function returned outlives the arguments, which the callers
    // build as temporaries.
    return [rewards, also](startup::Game& game) {
        Json ladder = Json::Parse(ReadFile(PerGame<Application>().PackageFolder / "pylon/gamedata/playerladder.json"));
        Json::Array list;
        for (const auto& [type, value] : rewards) {
            list.emplace_back(Json::Object{{"rewardType", type.Id()}, {"value", value}});
        }
        // The front step is the one named level-2, so a veteran of level 1 can claim these rewards
        // at once. The rest of the shipped ladder stays as it is.
        ladder["playerLadderSteps"].AsArray().front()["rewards"] = list;
        standins::ContentService::Documents documents{{"playerLadder", ladder.Text()}};
        for (const auto& [name, text] : also) {
            // Assigns by name, so a document passed in as "playerLadder" would replace the ladder
            // just built.
            documents[name] = text;
        }
        // Needs the built-in services, which is why the tests that use this function start their
        // game with Play::Online.
        game.BuiltinServices()->Content.OfferGamedata("update", documents);
    };
}

// What the profile owns, which goes up as soon as a claim is granted. Bar, below, is what the
// currency presenter shows and can lag behind while coins wait to fly.
int Wallet(Play& game, DataTag currency) {
    return game.Shared().Profile->ShopProfile().GetOrAddCurrency(currency).Count;
}
int Bar(Play& game, DataTag currency) {
    return economy::CurrencyPresenter::ReadCurrency(currency, *game.Shared().Profile);
}

/// Whether home's button that leads to the screen shows its marker.
bool HasMarker(Play& game, DataTag screen) {
    // False when home is not there as well as when it shows no marker, so the marker is first seen
    // on before its absence is checked.
    const Ref<ui::ScreenMain> home = Shown<ui::ScreenMain>(game);
    return home && home->IsMarked(screen);
}

void OpenPlayerLadder(Play& game) {
    game.ReachHome();
    game.Press("btnPlayerScoreLadder");
    game.Reach("ScreenPlayerLadder", 120);
    // Gives the list time to ease to its focused row. Bounds read while the rows still move would
    // send a later tap to the wrong place.
    game.Step(180);
}

// The inner block ends the first game before the save is read and a second game is started on the
// same folder, so the second one knows of the claim only through the file.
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
        // The second tap comes one frame after the first, when the claim has just begun, and the
        // third half a second later. Both have to be ignored, or the stored coins would be 600 or
        // 900.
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
    // Taps the claimed button on purpose, since a row that looks claimed could still pay. The
    // wallet read at the end has to be 300 as before.
    again.Tap(claimed->Bounds.Center());
    again.Step(30);
    again.Press("close");
    again.Step(60);
    EXPECT_EQ(Coins(saves.ReadProfile()), 300);
}

// Follows the coins from the wallet to the bar: the wallet is paid with the claim, the bar stays
// behind until the reward is tapped, and then both agree.
TEST(PlayerLadder, TheCoinsOfAStepFlyIntoTheBarOnATapAndEndExactlyThatMuchHigher) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 1; });
    Play game(saves);
    OpenPlayerLadder(game);
    const int coins = Wallet(game, DataTags::Currencies::Coin);
    game.Tap(RewardButton(game, "300")->Bounds.Center());
    game.Reach("ScreenMysteryBoxReward", 120);
    game.Step(60);
    EXPECT_EQ(Wallet(game, DataTags::Currencies::Coin), coins + 300);
    EXPECT_EQ(Bar(game, DataTags::Currencies::Coin), coins) << "the bar waits for the tap";
    // Beneath, the ladder's row still reads 300 on its button and its label.
    EXPECT_EQ(std::ranges::count_if(game.Elements(),
                                    [](const VisibleElement& e) {
                                        // Leaves out the two texts of the ladder row beneath, so
                                        // that what remains is the widget on the reward screen.
                                        // Two of them would mean that the same coins are presented
                                        // twice.
                                        return e.Text == "300" && e.Name != "ClaimRewardButton" &&
                                               e.Name != "rewardLocalizationText";
                                    }),
              1)
        << "one coin widget";
    game.Press("claimButton");
    // Time for the coins to fly and for the bar to finish counting. Read sooner, the bar could be
    // anywhere between the two values.
    game.Step(240);
    EXPECT_EQ(Bar(game, DataTags::Currencies::Coin), coins + 300);
    EXPECT_FALSE(game.Shows("ScreenMysteryBoxReward"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(PlayerLadder, ATapOnTapToContinueBelowTheRewardTakesItAsATapOnTheRewardDoes) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 1; });
    Play game(saves);
    OpenPlayerLadder(game);
    const int coins = Wallet(game, DataTags::Currencies::Coin);
    game.Tap(RewardButton(game, "300")->Bounds.Center());
    game.Reach("ScreenMysteryBoxReward", 120);
    // Presses the text below the reward and not the reward's own button. The bar must end at the
    // same value either way.
    game.Press("TapToContinue");
    game.Step(240);
    EXPECT_EQ(Bar(game, DataTags::Currencies::Coin), coins + 300);
    EXPECT_FALSE(game.Shows("ScreenMysteryBoxReward"));
    EXPECT_THAT(game.Errors(), IsEmpty());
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
    // The raw text of the file, compared again at the end. An offline tap must leave the save
    // exactly as it was.
    const std::string before = ReadFile(saves.Path() / "profile");
    const Ref<ui::ScreenPlayerLadder> screen = Shown<ui::ScreenPlayerLadder>(game);
    ASSERT_TRUE(screen);
    const auto& rows = screen->Ladder()->Rows();
    for (std::size_t i = 0; i < 12; ++i) {
        // Index i stands for level i + 2, so 2, 5 and 9 are levels 4, 7 and 11. The icon goes by
        // the kind of reward and not by its state: level 12's row is checked too and must have
        // none.
        const bool district = i == 2 || i == 5 || i == 9; // levels 4, 7 and 11
        EXPECT_EQ(rows[i]->IsOfflineIconEnabled(), district) << "the step of level " << i + 2;
    }
    const std::optional<VisibleElement> park = RewardButton(game, "Commercial");
    // The button can be pressed even offline, because the tap is what brings up the explanation.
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
        // With level-2 claimed, level-3 is the lowest open step, and the ladder eases to it, so
        // its button is in view to be tapped.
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
    // Read while the unlock screen is still open: the claim is stored when it is made, not when
    // the player leaves that screen.
    const profile::Profile stored = saves.ReadProfile();
    EXPECT_THAT(stored.PlayerLadderClaimed.value_or(std::vector<std::string>{}), Contains("level-3"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(PlayerLadder, TheListHoldsEveryStepAndEasesToTheLowestNotClaimed) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) {
        veteran.Level = 6;
        veteran.PlayerLadderClaimed = std::vector<std::string>{"level-2", "level-3"};
    });
    Play game(saves);
    OpenPlayerLadder(game);
    const Ref<ui::ScreenPlayerLadder> screen = Shown<ui::ScreenPlayerLadder>(game);
    ASSERT_TRUE(screen);
    const auto& rows = screen->Ladder()->Rows();
    // 39 rows cover levels 2 to 40, since there is no step for level 1.
    ASSERT_EQ(rows.size(), 39u);
    EXPECT_EQ(screen->Ladder()->FocusIndex(), 2) << "level-4 is the lowest step not claimed";
    EXPECT_TRUE(screen->Ladder()->IsScrollDone());
    using enum ui::RewardState;
    // At level 6 the steps of levels 4 to 7 are open: a step opens one level before the one it is
    // named for, and the highest of them is AvailableLatest. Level 8, at index 6, is the first one
    // locked.
    const std::vector<ui::RewardState> expected{Claimed,   Claimed,         Available, Available,
                                                Available, AvailableLatest, Locked};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rows[i]->State(), expected[i]) << "the step of level " << i + 2;
    }
    EXPECT_TRUE(RewardButton(game, "Commercial")) << "the focused step is in view";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(ScoreLadder, AStepsLockAndInfoStandClearOfTheMarksOfItsRewards) {
    // Each shape of screen lays the row out anew, so badges that stand clear at one size could
    // still overlap at another.
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(768, 1024)}) {
        SaveFolder saves;
        saves.WriteVeteran();
        drive::DriverOptions options = Play::Options(saves);
        options.Size = size;
        Play game(options);
        game.ReachHome();
        game.Press("btnScoreLadder");
        game.Reach("ScreenScoreLadder", 120);
        game.Step(60);
        const Ref<ui::ScreenScoreLadder> screen = Shown<ui::ScreenScoreLadder>(game);
        ASSERT_TRUE(screen);
        int marked = 0;
        for (const Ref<ui::LadderRewardWidget>& step :
             screen->Object().GetComponentsInChildren<ui::LadderRewardWidget>()) {
            const SceneObject& button = step->Object();
            std::vector<Box2> badges;
            for (const std::string_view badge : {"Mark", "Info"}) {
                // A badge that is missing or hidden takes up no room and is left out. Both kinds
                // can be present on one step.
                if (const Ref<SceneObject> found = button.Find(badge); found && found->ActiveInHierarchy()) {
                    badges.push_back(UIRect::Of(*found).ScreenBounds());
                }
            }
            for (const Ref<Image>& image : button.GetComponentsInChildren<Image>()) {
                // Only images named Currency that have a sprite are marks. One without a sprite
                // draws no mark that a badge could cover.
                if (image->Object().Name() != "Currency" || !image->Sprite) {
                    continue;
                }
                ++marked;
                // With room between them, as two badges that merely touch read as one.
                const Box2 around = UIRect::Of(image->Object()).ScreenBounds();
                // The margin is a quarter of the mark's width, so a mark 40 wide is grown by 10
                // before it is compared.
                const Box2 mark = around.Grown(around.Width() / 4);
                for (const Box2& badge : badges) {
                    EXPECT_TRUE(mark.Intersection(badge).IsEmpty()) << "at " << size.x << "x" << size.y;
                }
            }
        }
        // Without this, a ladder showing no marks at all would pass, as the loops above would have
        // compared nothing.
        EXPECT_GT(marked, 0) << "no reward with a mark in view at " << size.x << "x" << size.y;
    }
}

// Wins a rider on the player ladder and looks for the change on the score ladder, then opens and
// closes that ladder many times and compares object count and memory.
TEST(ScoreLadder, AWonRiderTurnsUnlockedInTheRowAndFiftyOpeningsLeaveNothingBehind) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) {
        veteran.Level = 2;
        veteran.PlayerLadderClaimed = std::vector<std::string>{"level-2"};
    });
    Play game(saves);
    OpenPlayerLadder(game);
    game.Tap(RewardButton(game, "Solvey")->Bounds.Center());
    game.Reach("ScreenRiderUnlockReward", 300);
    game.Step(600);
    // Several screens may lie over home after the unlock, and each press closes one. Four presses
    // are the limit, so a screen that will not close fails the assertion below and does not loop
    // for ever.
    for (int closes = 0; closes < 4 && game.Shows("ScreenPlayerLadder"); ++closes) {
        game.Press("close");
        game.Step(120);
    }
    ASSERT_FALSE(game.Shows("ScreenPlayerLadder"));

    const auto openAndClose = [&] {
        game.Press("btnScoreLadder");
        game.Reach("ScreenScoreLadder", 120);
        game.Step(5);
        game.Press("close");
        game.Step(10);
    };
    game.Press("btnScoreLadder");
    game.Reach("ScreenScoreLadder", 120);
    game.Step(60);
    const Ref<ui::ScreenScoreLadder> screen = Shown<ui::ScreenScoreLadder>(game);
    ASSERT_TRUE(screen);
    const Ref<ui::RiderPortraitElementMinimal> solvey = screen->PortraitOf(DataTags::Character::Solvey);
    ASSERT_TRUE(solvey);
    EXPECT_FALSE(solvey->IsLocked());
    game.Press("close");
    game.Step(30);

    // A second opening before the baseline: whatever the first openings load and keep is then
    // counted already and does not look like growth.
    openAndClose();
    game.Step(30);
    const int objects = PerGame<Scene>().ObjectCount();
    [[maybe_unused]] const long memory = ResidentBytes();
    for (int round = 0; round < 50; ++round) {
        openAndClose();
    }
    game.Step(30);
    // Compared for equality, so even one object left behind in fifty rounds fails.
    EXPECT_EQ(PerGame<Scene>().ObjectCount(), objects);
    game.Press("btnScoreLadder");
    game.Reach("ScreenScoreLadder", 120);
    // Reads through the Ref taken before the rounds, so this also shows that the screen is the
    // same object and was not built anew for each opening.
    EXPECT_EQ(screen->HeldPortraitSprites(), screen->PortraitCount()) << "closing keeps the small portraits";
    game.Press("close");
    game.Step(10);
    RecordProperty("resident", fmt::format("{} bytes more after 50 openings", ResidentBytes() - memory));
#if !__has_feature(address_sanitizer)
    // 1L << 20 is 1,048,576 bytes, about 20 KB for each opening. The bound is not checked under
    // the address sanitizer, which holds freed memory back and so raises the resident size by
    // itself.
    EXPECT_LT(ResidentBytes() - memory, 1L << 20);
#endif
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(ScoreLadder, APortraitShowsThatRidersLadderOnlyWhenTheRiderIsHad) {
    using namespace DataTags;
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) {
        // The first profile in the list is the default rider's, whose ladder the screen shows
        // first. The score is read back below as "2,500".
        veteran.RiderProfiles->front()->Highscore = 2500;
        veteran.RiderProfiles->push_back(profile::RiderProfile{Character::Solvey, 1, true, true});
        // back() is the entry pushed just above. Two different scores make it clear whose ladder
        // is on show.
        veteran.RiderProfiles->back()->Highscore = 12345;
    });
    Play game(saves);
    game.ReachHome();
    game.Press("btnScoreLadder");
    game.Reach("ScreenScoreLadder", 120);
    game.Step(60);
    const Ref<ui::ScreenScoreLadder> screen = Shown<ui::ScreenScoreLadder>(game);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->ShownRider(), profile::ProfileDefaults::Rider);
    EXPECT_EQ(game.Text("highscore"), "2,500");
    EXPECT_TRUE(screen->PortraitOf(profile::ProfileDefaults::Rider)->IsSelected());

    // Clicks the button component directly, so the portrait need not be in view as it would for a
    // tap.
    screen->PortraitOf(Character::Emlyn)->Object().GetComponent<Button>()->Click();
    game.Step(10);
    EXPECT_EQ(screen->ShownRider(), profile::ProfileDefaults::Rider) << "a locked rider's ladder is not shown";

    screen->PortraitOf(Character::Solvey)->Object().GetComponent<Button>()->Click();
    game.Step(10);
    EXPECT_EQ(screen->ShownRider(), Character::Solvey);
    EXPECT_EQ(game.Text("highscore"), "12,345");
    EXPECT_TRUE(screen->PortraitOf(Character::Solvey)->IsSelected());
    // Selection has to move and not spread: the new portrait is selected and the old one no longer
    // is.
    EXPECT_FALSE(screen->PortraitOf(profile::ProfileDefaults::Rider)->IsSelected());
    EXPECT_TRUE(RewardButton(game, "300")) << "Solvey's ladder, with a reached step in view";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(PlayerLadder, ADistrictStepOnlineIsClaimedOnceForQuickTaps) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) {
        veteran.Level = 3;
        veteran.PlayerLadderClaimed = std::vector<std::string>{"level-2", "level-3"};
    });
    Play game(Play::Online(saves));
    OpenPlayerLadder(game);
    game.Step(120);
    const std::optional<VisibleElement> district = RewardButton(game, "Commercial");
    ASSERT_TRUE(district && district->Enabled);
    const Vec2 where = district->Bounds.Center();
    // Row 2 is the step of level 4, the same row that shows the icon in the offline test.
    EXPECT_FALSE(Shown<ui::ScreenPlayerLadder>(game)->Ladder()->Rows()[2]->IsOfflineIconEnabled()) << "online";

    // The shipped districts are in the package, so nothing is downloaded first.
    for (int tap = 0; tap < 3; ++tap) {
        game.Tap(where);
        game.Step();
    }
    game.Step(300);
    const profile::Profile stored = saves.ReadProfile();
    EXPECT_TRUE(HasDistrict(stored, DataTags::Districts::Commercial));
    // The list is searched by count and not by presence, because a second claim could add the same
    // name again.
    EXPECT_EQ(std::ranges::count(stored.PlayerLadderClaimed.value_or(std::vector<std::string>{}), "level-4"), 1);
    const Ref<ui::ScreenPlayerLadder> screen = Shown<ui::ScreenPlayerLadder>(game);
    ASSERT_TRUE(screen);
    // The ladder holds this flag while a claim is being settled. It has to be let go at the end,
    // or no further step could be claimed.
    EXPECT_FALSE(screen->Ladder()->IsClaimInFlight());
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(PlayerLadder, ADistrictToDownloadIsAskedForOnceAndClaimedOnlyOnceItIsThere) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) {
        veteran.Level = 3;
        veteran.PlayerLadderClaimed = std::vector<std::string>{"level-2", "level-3"};
    });
    Play game(Play::Online(saves), [](startup::Game& started) {
        // Offers a bundle for the district, which makes the ladder ask about a download before it
        // claims. Without the offer the packaged district is used at once, as in the test above.
        started.BuiltinServices()->Content.OfferBundle("commercial", "district_commercial",
                                                       {{"commercial/Sign.txt", "new"}});
    });
    OpenPlayerLadder(game);
    game.Step(120);
    const std::optional<VisibleElement> district = RewardButton(game, "Commercial");
    ASSERT_TRUE(district && district->Enabled);
    const Vec2 where = district->Bounds.Center();
    const std::string before = ReadFile(saves.Path() / "profile");

    game.Tap(where);
    game.Step();
    game.Tap(where);
    game.Reach("ScreenDialogue", 120);
    game.Step(30);
    const Ref<ui::ScreenPlayerLadder> screen = Shown<ui::ScreenPlayerLadder>(game);
    ASSERT_TRUE(screen);
    // The claim counts as in flight while the question is open. That is what keeps the second tap
    // from asking a second time.
    EXPECT_TRUE(screen->Ladder()->IsClaimInFlight());
    game.Press("buttonCancel");
    game.Step(60);
    // Declining has to release the claim, as the same step is tapped again below and must ask
    // again.
    EXPECT_FALSE(screen->Ladder()->IsClaimInFlight());
    EXPECT_EQ(ReadFile(saves.Path() / "profile"), before) << "declined: nothing is claimed";

    game.Tap(where);
    game.Reach("ScreenDialogue", 120);
    game.Step(30);
    game.Press("buttonContinue");
    // Covers both the download and the claim that follows it. The profile is read only after that,
    // since nothing is granted before the district is there.
    game.Step(600);
    const profile::Profile stored = saves.ReadProfile();
    EXPECT_TRUE(HasDistrict(stored, DataTags::Districts::Commercial));
    EXPECT_EQ(std::ranges::count(stored.PlayerLadderClaimed.value_or(std::vector<std::string>{}), "level-4"), 1);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// The same quick taps as above, followed through to the preview: one grant, one preview, and one
// wipe in and one out.
TEST(PlayerLadder, QuickTapsOnADistrictAndDuringItsWipesGiveOneGrantOnePreviewAndOnePairOfWipes) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) {
        veteran.Level = 3;
        veteran.PlayerLadderClaimed = std::vector<std::string>{"level-2", "level-3"};
    });
    Play game(Play::Online(saves));
    OpenPlayerLadder(game);
    game.Step(120);
    const auto studios = [] {
        return std::ranges::count_if(PerGame<RenderWorld>().Cameras(),
                                     [](const Camera* camera) { return camera->TargetTexture != nullptr; });
    };
    // Leaves the object count out and compares open handles and stage cameras alone.
    const auto before = std::tuple(PerGame<Assets>().OpenHandles(), studios());
    int wipes = 0;
    int previews = 0;
    bool wiping = false;
    bool previewing = false;
    const Subscription watch = game.BeforeFrame.Subscribe([&] {
        const bool wipe = game.Shows("ScreenTransition");
        // Wipes and previews are both counted on the frame they appear. A preview shown for 200
        // frames adds one, and a second one would add another after a gap.
        wipes += wipe && !wiping ? 1 : 0;
        wiping = wipe;
        const bool preview = game.Shows("ScreenDistrictUnlockReward");
        previews += preview && !previewing ? 1 : 0;
        previewing = preview;
    });
    const std::optional<VisibleElement> district = RewardButton(game, "Commercial");
    ASSERT_TRUE(district && district->Enabled);
    const Vec2 where = district->Bounds.Center();
    for (int tap = 0; tap < 3; ++tap) {
        game.Tap(where);
        game.Step();
    }
    const auto previewUp = [&game] {
        // Looks the screen up on every call, because it does not exist yet when the waiting
        // starts.
        const Ref<ui::ScreenDistrictUnlockReward> screen = Shown<ui::ScreenDistrictUnlockReward>(game);
        return screen && screen->CurrentPhase() == ui::ScreenDistrictUnlockReward::Phase::Shown &&
               !game.Shows("ScreenTransition");
    };
    // Taps during the wipe reach nothing; the preview takes the first tap once it is up.
    ASSERT_TRUE(game.Until(
        [&] {
            if (!previewUp()) {
                // Keeps tapping the place of the ladder's button, which the wipe covers. A tap let
                // through would start a second claim or close the preview early.
                game.Tap(where);
            }
            return previewUp();
        },
        300));
    EXPECT_EQ(wipes, 1);
    for (int tap = 0; tap < 4; ++tap) {
        game.Tap(Vec2(540, 960) / 2.0f);
    }
    game.ReachHome();
    game.Step(60);
    EXPECT_EQ(wipes, 2);
    // The wipes alone would not show a preview that was hidden and shown again without one.
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(std::tuple(PerGame<Assets>().OpenHandles(), studios()), before);
    const profile::Profile stored = saves.ReadProfile();
    EXPECT_TRUE(HasDistrict(stored, DataTags::Districts::Commercial));
    EXPECT_EQ(stored.District, DataTags::Districts::Commercial);
    EXPECT_EQ(std::ranges::count(stored.PlayerLadderClaimed.value_or(std::vector<std::string>{}), "level-4"), 1);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// One step with four kinds of reward. All are granted at the claim, but only the rider, the first
// unlock in the list, gets a screen.
TEST(PlayerLadder, AStepGrantsEveryRewardOnceAndPresentsItsFirstUnlock) {
    using namespace DataTags;
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 1; });
    Play game(
        Play::Online(saves),
        FirstStepGives({{Currencies::Coin, 100},
                        {Currencies::Key, 2},
                        {DataTag::Composite(Currencies::RiderUnlock, Character::Solvey), 1},
                        {DataTag::Composite(Currencies::MysteryBoxUnlock, ShopProducts::MysteryBox_Regular), 1}}));
    OpenPlayerLadder(game);
    // The button reads 100, the amount of the step's first reward, and not a list of all four.
    const std::optional<VisibleElement> step = RewardButton(game, "100");
    ASSERT_TRUE(step && step->Enabled);
    const int coins = Wallet(game, Currencies::Coin);
    const int keys = Wallet(game, Currencies::Key);
    game.Tap(step->Bounds.Center());
    game.Step();
    game.Tap(step->Bounds.Center());
    game.Reach("ScreenRiderUnlockReward", 300);

    // At least 100 and not exactly 100, because the box granted with the step may itself pay coins
    // or keys.
    EXPECT_GE(Wallet(game, Currencies::Coin), coins + 100);
    EXPECT_GE(Wallet(game, Currencies::Key), keys + 2);
    EXPECT_TRUE(game.Shared().Profile->RidersProfile().IsRiderUnlocked(Character::Solvey));
    // The rider's screen does not show coins or keys, so the bar has to take them at once. If it
    // waited for a widget, it would stay behind the wallet.
    EXPECT_EQ(Bar(game, Currencies::Coin), Wallet(game, Currencies::Coin)) << "no screen presents these coins";
    EXPECT_EQ(Bar(game, Currencies::Key), Wallet(game, Currencies::Key));
    game.Step(30);
    const auto claimed = saves.ReadProfile().PlayerLadderClaimed.value_or(std::vector<std::string>{});
    EXPECT_EQ(std::ranges::count(claimed, "level-2"), 1);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// The district takes the screen here, so the test makes sure that the box next to it is still
// opened and its content paid.
TEST(PlayerLadder, ABoxBesideADistrictIsOpenedAndPaid) {
    using namespace DataTags;
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 1; });
    const DataTag box = ShopProducts::MysteryBox_Regular;
    // Every box that the packaged ladders and shop name is kept, or the set would be refused.
    Json::Array served;
    for (const DataTag each : {box, ShopProducts::MysteryBox_Super, ShopProducts::MysteryBox_Ad,
                               ShopProducts::MysteryBox_RiderToken, ShopProducts::MysteryBox_BoardToken}) {
        // Least and most are both 150, the one reward has a probability of 100 and the jackpot has
        // 0, so a box pays exactly 150 coins and the sum below can be checked without chance.
        served.push_back(Json::Object{
            {"dataTag", each.Id()},
            {"jackpotPercentage", 0},
            {"rewards",
             Json::Array{Json::Object{
                 {"rewardType", Currencies::Coin.Id()}, {"amountMin", 150}, {"amountMax", 150}, {"probability", 100}}}},
            {"jackpotRewards", Json::Array{}}});
    }
    const Json boxes = Json::Object{{"mysteryBoxes", std::move(served)}};
    Play game(Play::Online(saves),
              FirstStepGives({{DataTag::Composite(Currencies::DistrictUnlock, Districts::Commercial), 1},
                              {DataTag::Composite(Currencies::MysteryBoxUnlock, box), 1}},
                             {{"mysteryBox", boxes.Text()}}));
    OpenPlayerLadder(game);
    const std::optional<VisibleElement> step = RewardButton(game, "Commercial");
    ASSERT_TRUE(step && step->Enabled);
    const int coins = Wallet(game, Currencies::Coin);
    game.Tap(step->Bounds.Center());
    game.Step(120);
    // The wallet is read, not the bar, as the preview may still stand over the ladder at this
    // point.
    EXPECT_EQ(Wallet(game, Currencies::Coin), coins + 150) << "the box's one reward";
    game.Step(30);
    const profile::Profile stored = saves.ReadProfile();
    EXPECT_TRUE(HasDistrict(stored, Districts::Commercial));
    EXPECT_EQ(std::ranges::count(stored.PlayerLadderClaimed.value_or(std::vector<std::string>{}), "level-2"), 1);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(PlayerLadder, TheCoinsAndKeysOfAStepWaitForTheirWidgetsWhereAScreenShowsThem) {
    using namespace DataTags;
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 1; });
    Play game(Play::Online(saves), FirstStepGives({{Currencies::Coin, 100}, {Currencies::Key, 2}}));
    OpenPlayerLadder(game);
    const std::optional<VisibleElement> step = RewardButton(game, "100");
    ASSERT_TRUE(step && step->Enabled);
    game.Tap(step->Bounds.Center());
    // A single frame: the claim is granted, but no widget has had time to reach the bar.
    game.Step();
    // Without the screen that lists rewards, nothing would ever count them into the bar.
    const bool listed = ui::UILayouts::Get(Layouts::MainMenu).Contains(Screens::MysteryBoxRewards);
    // The wallet already holds the 100 coins. With the reward screen in the layout the bar is
    // still 100 lower, and without it the two are equal.
    EXPECT_EQ(Bar(game, Currencies::Coin), Wallet(game, Currencies::Coin) - (listed ? 100 : 0));
    EXPECT_EQ(Bar(game, Currencies::Key), Wallet(game, Currencies::Key) - (listed ? 2 : 0));
}

TEST(PlayerLadder, EachContinueOfTheLevelUpOpensItWithTheLowestStepNotClaimedInView) {
    SaveFolder saves;
    // 500 points pass at least the first level, and nothing is claimed on the way, so level-2
    // stays the lowest open step each time the ladder opens.
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.XP = 500; });
    Play game(saves);
    game.Reach("ScreenLevelUp");
    game.Until([&] { return !game.Shows("ScreenTransition"); }, 600);
    int ladders = 0;
    // Level-up and ladder take turns: continue opens the ladder, and closing that brings the next
    // level-up if one is left. Twenty rounds are the limit.
    for (int presses = 0; presses < 20 && game.Shows("ScreenLevelUp"); ++presses) {
        game.Press("button");
        game.Reach("ScreenPlayerLadder", 120);
        game.Step(180);
        ++ladders;
        EXPECT_FALSE(game.Shows("ScreenLevelUp"));
        const std::optional<VisibleElement> coins = RewardButton(game, "300");
        EXPECT_TRUE(coins && coins->Enabled) << "the lowest step not claimed is in view";
        game.Press("close");
        game.Step(120);
    }
    EXPECT_GE(ladders, 1);
    EXPECT_GE(saves.ReadProfile().Level, 2);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(PlayerLadder, HomesMarkerGoesWhenTheLastReachedStepIsClaimed) {
    SaveFolder saves;
    // At level 1 the step level-2 is the only one within reach, so a single claim leaves nothing
    // open and the marker must go.
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 1; });
    Play game(saves);
    game.ReachHome();
    game.Step(30);
    // The marker has to be seen on first, or its absence at the end would prove nothing.
    EXPECT_TRUE(HasMarker(game, DataTags::Screens::ScreenPlayerLadder));
    OpenPlayerLadder(game);
    game.Tap(RewardButton(game, "300")->Bounds.Center());
    game.Step(30);
    game.Press("close");
    game.Step(60);
    EXPECT_FALSE(HasMarker(game, DataTags::Screens::ScreenPlayerLadder));
}

TEST(PlayerLadder, TheFirstRunBonusExplainsItselfOnceTheLadderIsInView) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) {
        veteran.Level = 13;
        // emplace puts an empty list in place first. The loop then claims the twelve steps from
        // level-2 to level-13, which leaves level-14, the run bonus, as the next one.
        veteran.PlayerLadderClaimed.emplace();
        for (int level = 2; level <= 13; ++level) {
            veteran.PlayerLadderClaimed->push_back(fmt::format("level-{}", level));
        }
    });
    Play game(saves);
    OpenPlayerLadder(game);
    const Ref<ui::ScreenPlayerLadder> screen = Shown<ui::ScreenPlayerLadder>(game);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->IsTooltipShown());
    EXPECT_EQ(game.Text("textGlobalRunBonus"), "1");
    const std::optional<VisibleElement> bonus = RewardButton(game, "+1");
    ASSERT_TRUE(bonus && bonus->Enabled);
    game.Tap(bonus->Bounds.Center());
    game.Step(60);
    EXPECT_EQ(game.Text("textGlobalRunBonus"), "2");
    // Asks the layout which screens are showing, so the loop below can go on for as long as the
    // reward screen is open.
    const ui::UILayoutCommands menu = ui::UILayouts::Get(DataTags::Layouts::MainMenu);
    // The tooltip waits while the screens that present the claim stand over the ladder.
    for (int taps = 0; taps < 10 && menu.IsShowing(DataTags::Screens::MysteryBoxRewards); ++taps) {
        EXPECT_FALSE(screen->IsTooltipShown());
        // The reward screen may first have to be opened by a tap and then claimed, so whichever
        // button is offered is pressed. Ten rounds are the limit, and the assertion after the loop
        // catches a screen that is still there.
        game.Press(game.Offers("claimButton") ? "claimButton" : "tapToOpenButton");
        game.Step(60);
    }
    ASSERT_FALSE(menu.IsShowing(DataTags::Screens::MysteryBoxRewards));
    game.Step(30);
    EXPECT_TRUE(screen->IsTooltipShown());
    // The back action takes the tooltip away first, and the ladder with its next press.
    game.Key("Escape");
    game.Step(2);
    EXPECT_FALSE(screen->IsTooltipShown());
    EXPECT_TRUE(game.Shows("ScreenPlayerLadder"));
    game.Key("Escape");
    game.Step(30);
    EXPECT_FALSE(game.Shows("ScreenPlayerLadder"));
    game.Press("btnPlayerScoreLadder");
    game.Reach("ScreenPlayerLadder", 120);
    game.Step(60);
    // Still the Ref taken at the first opening, so the check sees whether the ladder brings the
    // tooltip back when it is opened again.
    EXPECT_FALSE(screen->IsTooltipShown()) << "only once";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
