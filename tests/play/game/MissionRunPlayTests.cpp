/*
 * Plays runs with missions in the profile and checks that their progress matches what the run
 * credited, once the run is over. WriteMissionPlayer or an edited veteran prepares the save, a
 * Play, FixtureRun or driver process plays on it, and Stored or ReadProfile then reads the result
 * from the file and not from the running game. The tests go one step past RunOver before they read
 * that file. PopupWatch follows the pop-ups frame by frame next to the game, and EndRun leaves a
 * run that the autopilot would otherwise go on with.
 */
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/json/Json.h"
#include "gamedata/DataTags.h"
#include "play/support/DriveProcess.h"
#include "play/support/FixtureRun.h"
#include "run/missions/MissionComponents.h"

#include <gmock/gmock.h>

#include <csignal>
#include <map>

namespace kestrel {
namespace {

using testing::IsEmpty;
constexpr DataTag CoinMission = DataTags::GameplayMissions::MM_Set1_Pickup_Coins;

/// At the level that unlocks the mainline missions, whose first set counts coins.
void WriteMissionPlayer(const SaveFolder& saves) {
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 1; });
}

/// The shipped amount of a mission of the first mainline set.
int ShippedAmount(DataTag mission) {
    // The amount is read from the package that the built game uses, so the expectations follow the
    // shipped data. Only the first set is searched, and an id that is not in it throws, which
    // fails the test instead of comparing with a made-up amount.
    const Json sets = Json::Parse(ReadFile(BinFolder() / "package/pylon/gamedata/mainlinemissions.json"));
    for (const Json& found : sets["missionSets"].AsArray()[0]["gameplayMissions"].AsArray()) {
        if (found["missionId"].AsInt64() == mission.Id()) {
            return static_cast<int>(found["amountToComplete"].AsInt64());
        }
    }
    throw std::runtime_error("no such mission in the first set");
}

// Reads the file afresh at each call. The result is empty both when the profile has no mainline
// missions and when it has some but not this one, so callers that accept a mission not yet begun
// use value_or to count it as zero.
std::optional<profile::MissionProgress> Stored(const SaveFolder& saves, DataTag mission) {
    const profile::Profile stored = saves.ReadProfile();
    if (stored.MainlineMissions) {
        if (const profile::MissionProgress* found = stored.MainlineMissions->Find(mission)) {
            return *found;
        }
    }
    return std::nullopt;
}

/// The pop-ups of a run, each from the frame in which it shows to the frame in which it is gone.
class PopupWatch {
public:
    explicit PopupWatch(Play& game) : _game(game) {}

    // Call this once after each step of the game: time is measured by counting these calls, so a
    // skipped or doubled call would falsify the lengths.
    void Frame() {
        EcsWorld& world = _game.World();
        ++_frame;
        // What has gone is settled before newcomers are added. A pop-up counts as present for as
        // long as its entity has the notification component, even when it is no longer active. One
        // that came in frame 10 and is first missing in frame 190 lasted 180 frames, or 3 seconds
        // at 60 frames a second.
        for (auto shown = _shown.begin(); shown != _shown.end();) {
            if (world.Has<run::MissionNotificationComponent>(shown->first)) {
                ++shown;
            } else {
                _longest = std::max(_longest, _frame - shown->second);
                // Erasing returns the next entry, which is why only the other branch advances.
                shown = _shown.erase(shown);
            }
        }
        for (const Entity entity : world.Filter<run::MissionNotificationComponent, run::MissionNotificationActive>()) {
            // Insertion succeeds only at the first sight of an entity, so a pop-up that stays
            // active for many frames adds one value: the progress that it held in the first of
            // them.
            if (_shown.try_emplace(entity, _frame).second) {
                Values.push_back(world.Get<run::MissionNotificationComponent>(entity).Progress);
            }
        }
    }
    /// The longest that a pop-up was there, leaving included.
    [[nodiscard]] float LongestSeconds() const { return static_cast<float>(_longest * _game.FrameSeconds); }
    [[nodiscard]] bool AnyActive() const {
        return !_game.World().Filter<run::MissionNotificationComponent, run::MissionNotificationActive>().Empty();
    }

    std::vector<int> Values; ///< Shown, in order.

private:
    Play& _game;
    int _frame = 0;
    int _longest = 0;
    std::map<Entity, int> _shown; ///< The frame in which each came.
};

/// Gives the run up from its pause screen and waits until the game is past its end.
void EndRun(Play& game) {
    game.SetAutopilot(false);
    game.Press("pause");
    game.Press("finishGame");
    // The condition acts as well as asks: it presses the continue button whenever that is offered,
    // until the state is RunOver or 1,800 frames have passed. A failure here returns from this
    // helper only, and the calling test goes on.
    ASSERT_TRUE(game.Until(
        [&] {
            if (game.Offers("continueButton")) {
                game.Press("continueButton");
            }
            return game.State() == run::GameState::RunOver;
        },
        60 * 30));
}

TEST(MissionsInRuns, AnAutopilotRunGrowsTheCoinMissionByItsCoinsAndPopsUpOnTheWay) {
    SaveFolder saves;
    WriteMissionPlayer(saves);
    Play game(saves);
    game.ReachHome();
    ASSERT_EQ(Stored(saves, CoinMission).value_or(profile::MissionProgress{}).Progress, 0);
    const int amount = ShippedAmount(CoinMission);
    game.StartRun();
    game.SetAutopilot(true);
    PopupWatch popups(game);
    int coins = 0;
    // The run may end by itself, so the loop watches the state as well as its limit of 14,400
    // frames, four minutes of play.
    for (int frame = 0; frame < 60 * 240 && game.State() == run::GameState::Run; ++frame) {
        game.Step();
        popups.Frame();
        coins = game.Shared().Run.AnalyticsPickedUpItems["coin"];
        // Looks into the file once every 60 frames. Progress has to stay with the run while it
        // lasts, since a run that is cut short must count nothing.
        if (frame % 60 == 0 && Stored(saves, CoinMission).value_or(profile::MissionProgress{}).Progress != 0) {
            FAIL() << "the run's progress reached the profile before the run's end";
        }
        // With an amount of 100 this stops at 60 coins, past the marks at 25 and 50, once both
        // pop-ups have been seen and none is active.
        if (coins >= amount * 6 / 10 && popups.Values.size() >= 2 && !popups.AnyActive()) {
            break;
        }
    }
    ASSERT_GE(coins, amount / 2) << "the autopilot took too few coins for the 50 % pop-up";
    // A superset is enough, as the watch may have seen further pop-ups.
    EXPECT_THAT(popups.Values, testing::IsSupersetOf({amount / 4, amount / 2})) << "the 25 % and 50 % pop-ups";
    EXPECT_LE(popups.LongestSeconds(), 3.1f);

    EndRun(game);
    // Read again, because the rider may have taken more coins between the last look in the loop
    // and the end of the run.
    coins = game.Shared().Run.AnalyticsPickedUpItems["coin"];
    game.Step();
    // Progress stops at the mission's amount: with an amount of 100, a run of 120 coins stores
    // 100.
    EXPECT_EQ(Stored(saves, CoinMission)->Progress, std::min(coins, amount)) << "written at the run's end";
    EcsWorld& world = game.World();
    EXPECT_EQ(world.Filter<run::MissionNotificationQueueComponent>().Count(), 0) << "the run's queue went with it";
    EXPECT_EQ(world.Filter<run::MissionComponent>().Count(), 0);
    EXPECT_EQ(world.Filter<run::MissionNotificationComponent>().Count(), 0);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(MissionsInRuns, APopupTakesNoTouchSoASwipeAcrossItSteers) {
    SaveFolder saves;
    WriteMissionPlayer(saves);
    Play game(saves);
    game.ReachHome();
    game.StartRun();
    game.SetAutopilot(true);
    PopupWatch popups(game);
    ASSERT_TRUE(game.Until(
        [&] {
            popups.Frame();
            return popups.AnyActive();
        },
        60 * 120));
    game.SetAutopilot(false);
    // Settled in a lane first, so that only the swipe can move the rider.
    float before = game.Held<run::Position>()->X;
    for (int frame = 0; frame < 30; ++frame) {
        game.Step();
        // The exchange puts the new position into before and hands back the old one, so now holds
        // the frame before. Two equal frames in a row mean that the rider has stopped moving
        // sideways; before then holds the place from which the swipe is measured.
        const float now = std::exchange(before, game.Held<run::Position>()->X);
        if (now == before) {
            break;
        }
    }
    // Up to 30 frames have passed since the pop-up was seen, and the swipe proves nothing unless
    // it is still there.
    ASSERT_TRUE(popups.AnyActive());
    const auto& shown = game.World().Get<run::MissionNotificationComponent>(
        game.World().Filter<run::MissionNotificationComponent, run::MissionNotificationActive>().First());
    const std::vector<VisibleElement> elements = game.Elements();
    // The pop-up is located by its text among the visible elements, so the swipe starts on the
    // text itself wherever the layout puts it.
    const auto text = std::ranges::find(elements, shown.Description, &VisibleElement::Text);
    ASSERT_NE(text, elements.end()) << "the pop-up's text is on screen";
    // From a positive X the swipe goes to the negative side, and otherwise to the positive one, so
    // a rider in an outer lane is steered back inwards.
    const float toward = before > 0 ? -1.0f : 1.0f;
    const Vec2 start = text->Bounds.Center();
    // The elements count y from the top and the hit test from the bottom: on a screen 960 high, a
    // centre at y 200 becomes 760.
    const Vec2 fromBottom(start.x, static_cast<float>(PerGame<Application>().ScreenSize.y) - start.y);
    EXPECT_FALSE(PerGame<CanvasSystem>().HitTest(fromBottom)) << "the pop-up takes no touch, so a tap there still acts";
    game.Drag(start, start + Vec2(toward * 160, 0)); // from the middle of the pop-up
    // The rider sets off for the next lane; what stands in that lane may throw it back, which is the track's doing.
    float moved = 0;
    for (int frame = 0; frame < 20; ++frame) {
        game.Step();
        // Keeps the furthest point reached in the swipe's direction, so being thrown back later
        // does not undo it. From X 2 with toward at -1, a position of 1.5 counts as 0.5.
        moved = std::max(moved, (game.Held<run::Position>()->X - before) * toward);
    }
    EXPECT_GT(moved, 0.3f) << "the swipe over the pop-up steered";
}

TEST(MissionsInRuns, CountOnlyForTheirRiderAndDistrictAndAOneRunGoalThatFallsShortStoresNothing) {
    using namespace DataTags::GameplayMissions;
    const DataTag missions[] = {DM_IlkoPickupCoins_Medium, DM_SolveyPickupCoins_Medium, DM_HarborPickupCoins_Hard,
                                DM_PickupCoins_SingleRun};
    SaveFolder saves;
    saves.WriteVeteran([&](profile::Profile& veteran) {
        veteran.Level = 2; // the daily missions unlock at level 3
        veteran.DailyMissions.emplace();
        for (const DataTag mission : missions) {
            (*veteran.DailyMissions)[mission] = profile::MissionProgress{.Id = mission};
        }
    });
    Play game(saves); // offline: the stored missions stay
    game.ReachHome();
    game.StartRun();
    // The zeros expected below rest on this rider and this district: with Solvey or in Harbor, the
    // missions that must stay untouched would rightly count.
    ASSERT_EQ(game.Shared().Run.Rider, DataTags::Character::Ilko);
    ASSERT_NE(game.Shared().Run.CurrentDistrict, DataTags::Districts::Harbor);
    game.SetAutopilot(true);
    game.Step(60 * 12);
    EndRun(game);
    const int coins = game.Shared().Run.AnalyticsPickedUpItems["coin"];
    ASSERT_GT(coins, 0);
    // With 120 coins or more the one-run mission would be met, and its expected zero would no
    // longer hold.
    ASSERT_LT(coins, 120) << "a run short of the one-run goal";
    game.Step();

    const profile::Profile after = saves.ReadProfile();
    std::map<DataTag, int> stored;
    for (const auto& [id, progress] : after.DailyMissions.value()) {
        stored[id] = progress.Progress;
    }
    EXPECT_EQ(stored[DM_IlkoPickupCoins_Medium], coins);
    EXPECT_EQ(stored[DM_SolveyPickupCoins_Medium], 0) << "another rider's";
    EXPECT_EQ(stored[DM_HarborPickupCoins_Hard], 0) << "another district's";
    EXPECT_EQ(stored[DM_PickupCoins_SingleRun], 0) << "one run short of its goal";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// Plays with the autopilot from home until it is killed.
constexpr std::string_view RunScript = "until Home 1200\n"
                                       "step 120\n"
                                       "tap 270 600\n"
                                       "until Run 600\n"
                                       "autopilot on\n"
                                       "step 1200\n"
                                       "step 1000000\n";

TEST(MissionsInRuns, AGameKilledDuringARunCountsNothingOfItAndTheNextRunCountsOnce) {
    SaveFolder saves;
    WriteMissionPlayer(saves);
    {
        ChildProcess game = StartDriveProcess(saves, RunScript);
        // The sixth answer is the first 1,200 frames of the run.
        ASSERT_TRUE(AwaitAnswers(game, 6)) << game.ErrorOutput();
        const std::string output = game.Output();
        // Cuts out the last line. The output ends in a line break, so the search starts one
        // character before it and finds the break that ends the previous line: from "a\nb\n" this
        // leaves "b\n".
        const std::string inRun = output.substr(output.rfind('\n', output.size() - 2) + 1);
        ASSERT_THAT(inRun, testing::HasSubstr("\"state\":\"Run\"")) << inRun;
        ASSERT_THAT(inRun, testing::Not(testing::HasSubstr("\"coins\":0,"))) << "the killed run took coins";
        // This signal cannot be caught, so the game gets no chance to save on its way out. Wait
        // reports it as 128 plus the signal's number, here 137.
        game.Signal(SIGKILL);
        ASSERT_EQ(game.Wait(), 128 + SIGKILL);
    }
    ASSERT_TRUE(Stored(saves, CoinMission));
    EXPECT_EQ(Stored(saves, CoinMission)->Progress, 0);

    Play game(saves);
    game.ReachHome();
    // Starting again after the kill must not credit the lost run late either; only then does the
    // next run's count stand for that run alone.
    EXPECT_EQ(Stored(saves, CoinMission)->Progress, 0);
    game.StartRun();
    game.SetAutopilot(true);
    game.Step(60 * 10);
    EndRun(game);
    const int coins = game.Shared().Run.AnalyticsPickedUpItems["coin"];
    ASSERT_GT(coins, 0);
    game.Step();
    EXPECT_EQ(Stored(saves, CoinMission)->Progress, std::min(coins, ShippedAmount(CoinMission)));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(MissionsInRuns, CountWhatTheRunOverCreditsWhenASacksCoinsLandAfterTheCrash) {
    using namespace DataTags::GameplayMissions;
    const DataTag missions[] = {DM_PickupCoins_Hard, DM_Score_Hard, DM_PickupCoinSack_Hard};
    SaveFolder saves;
    saves.WriteVeteran([&](profile::Profile& veteran) {
        veteran.Level = 5;
        // An empty wallet makes the balance at the end equal to what this one run credited.
        veteran.Wallet = {{{DataTags::Currencies::Coin, 0}}};
        veteran.DailyMissions.emplace();
        for (const DataTag mission : missions) {
            (*veteran.DailyMissions)[mission] = profile::MissionProgress{.Id = mission};
        }
    });
    FixtureTrack track;
    // Seven coins, at 50, 52 and so on up to 62, well ahead of the sack and the train; they are
    // the 7 that the run must credit.
    for (int z = 50; z <= 62; z += 2) {
        track.Pieces.push_back({"Pickup", fmt::format(R"("z": {})", z)});
    }
    // Opened just before the train, so that its coins reach the rider as he falls.
    track.Pieces.push_back({"Pickup", R"("z": 75, "tag": "PickupCoinSack")"});
    track.Pieces.push_back(TrackPiece::Train(80));
    FixtureRun game(saves, track);
    game.Reach("ScreenRevive");
    game.Press("tapToContinue");
    game.Reach("RunOver");
    game.Step();

    run::RunData& run = game.Shared().Run;
    ASSERT_EQ(run.Coins, 7);
    ASSERT_EQ(run.CoinBags, 1);
    // The sack's coins show up in the analytics count but not in Run.Coins. The two numbers differ
    // here, so the checks below can tell which of them the mission and the wallet follow.
    EXPECT_GT(run.AnalyticsPickedUpItems["coin"], run.Coins) << "analytics reports every coin that reached him";
    const profile::Profile after = saves.ReadProfile();
    const auto stored = [&](DataTag mission) { return after.DailyMissions.value().Find(mission)->Progress; };
    EXPECT_EQ(stored(DM_PickupCoins_Hard), run.Coins);
    EXPECT_EQ(stored(DM_PickupCoinSack_Hard), run.CoinBags);
    EXPECT_EQ(stored(DM_Score_Hard), run.Score) << "with the points still in flight at the crash";
    EXPECT_EQ(game.Shared().Profile->ShopProfile().GetOrAddCurrency(DataTags::Currencies::Coin).Count, run.Coins);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(MissionsInRuns, CountWhatTheRunCreditsWhenACoinIsTakenInTheFramesOfTheCrash) {
    using DataTags::GameplayMissions::DM_PickupCoins_Hard;
    // The last coin ever closer to the train, up to its front, where it is taken in the frames of the crash.
    for (const float last : {79.0f, 80.0f, 80.2f}) {
        SCOPED_TRACE(last);
        SaveFolder saves;
        saves.WriteVeteran([&](profile::Profile& veteran) {
            veteran.Level = 5;
            veteran.Wallet = {{{DataTags::Currencies::Coin, 0}}};
            veteran.DailyMissions.emplace();
            (*veteran.DailyMissions)[DM_PickupCoins_Hard] = profile::MissionProgress{.Id = DM_PickupCoins_Hard};
        });
        FixtureTrack track;
        // Five coins, 1.5 apart, with the last one at the tested place: for 79 they lie at 73,
        // 74.5, 76, 77.5 and 79.
        for (float z = last - 6; z <= last; z += 1.5f) {
            track.Pieces.push_back({"Pickup", fmt::format(R"("z": {})", z)});
        }
        track.Pieces.push_back(TrackPiece::Train(80));
        FixtureRun game(saves, track);
        game.Reach("ScreenRevive");
        game.Press("tapToContinue");
        game.Reach("RunOver");
        game.Step();

        // How many coins count depends on the frame of the crash, so no fixed number is expected.
        // What must hold is that the run, the stored mission and the wallet agree on it.
        const int credited = game.Shared().Run.Coins;
        ASSERT_GT(credited, 0);
        EXPECT_EQ(saves.ReadProfile().DailyMissions.value().Find(DM_PickupCoins_Hard)->Progress, credited);
        EXPECT_EQ(game.Shared().Profile->ShopProfile().GetOrAddCurrency(DataTags::Currencies::Coin).Count, credited);
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
}

} // namespace
} // namespace kestrel
