/*
 * Drives the missions screen in a running game, from a save written for each case, and checks
 * labels, cards, wallet and stored profile against one another. Most tests write a player, start a
 * game online or offline, open the daily tab and, where a claim is needed, set progress through
 * the mission service and open the tab again before claiming. Restart tests end the first game
 * before a second one reads the same save folder. The layout tests compare screen rectangles
 * instead, at several window sizes and player levels.
 */
#include "economy/season/SeasonPassService.h"
#include "engine/base/Clock.h"
#include "engine/base/Strings.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/canvas/layout/UIRect.h"
#include "missions/daily/IDailyMissionsService.h"
#include "missions/mainline/IMainlineMissionsService.h"
#include "play/support/Play.h"
#include "profile/level/PlayerLevelService.h"
#include "startup/Game.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/missions/ScreenMissions.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

namespace Currencies = DataTags::Currencies;
using testing::Contains;
using ui::ScreenMissions;

// Gives null while the ui world has no missions screen. The pointer is not owned, so ask for it
// again after the screen has been left and reopened.
ScreenMissions* Missions(Play& game) {
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    const Entity screen = ui.Filter<ui::UIScreenInstance<ScreenMissions>>().First();
    return screen == NoEntity ? nullptr : ui.Get<ui::UIScreenInstance<ScreenMissions>>(screen).Screen.Get();
}

/// From home, through the bar's missions tab, onto the daily missions.
void OpenDailyMissions(Play& game) {
    // Starting from home lets the tests call this again after btnHome, to show the tab with
    // progress that was set in between.
    game.ReachHome();
    game.Press("btnMiss");
    game.Reach("ScreenMissions");
    game.Step(20);
    ScreenMissions* screen = Missions(game);
    ASSERT_NE(screen, nullptr);
    // The tab is switched by a call, not by a press, so this works whichever tab the screen opens
    // with.
    screen->ShowTab(screen->DailyTab());
    game.Step(10);
}

int Wallet(Play& game, DataTag currency) {
    return game.Shared().Profile->ShopProfile().GetOrAddCurrency(currency).Count;
}

/// The texts of the visible labels of that name.
std::vector<std::string> Labels(Play& game, std::string_view name) {
    std::vector<std::string> texts;
    // The order of the elements is kept. Callers that take the first text, such as the coin
    // counter or the level's bar, rely on it.
    for (const VisibleElement& element : game.Elements()) {
        if (element.Name == name) {
            texts.push_back(element.Text);
        }
    }
    return texts;
}

/// What of the rectangle the masks above the object leave to be seen, in pixels from the bottom left.
Box2 Unmasked(const SceneObject& object) {
    // UIRect::Of takes an object that is not const; the cast is only for that, and nothing but
    // bounds is read through it.
    Box2 rect = UIRect::Of(const_cast<SceneObject&>(object)).ScreenBounds();
    // The walk starts at the parent, so a mask on the object itself doesn't cut it. Each mask
    // above narrows what is left: a text from y 0 to 50 under a mask from 20 to 100 keeps 20 to
    // 50.
    for (const SceneObject* above = object.Parent(); above; above = above->Parent()) {
        if (above->GetComponent<Mask>()) {
            rect = rect.Intersection(UIRect::Of(const_cast<SceneObject&>(*above)).ScreenBounds());
        }
    }
    // What lies outside the canvas can't be seen either, so an object wholly off the screen ends
    // up with an empty rectangle.
    return rect.Intersection(Canvas::PixelRect());
}

// Looks at the object and all its parents for a group with an alpha below one step of 8-bit
// colour, about 0.0039. An alpha of 0.003 counts as faded, one of 0.01 does not. Each group is
// judged alone; their alphas are not multiplied.
bool Faded(const SceneObject& object) {
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        if (const Ref<CanvasGroup> group = at->GetComponent<CanvasGroup>(); group && group->Alpha < 1.0f / 255) {
            return true;
        }
    }
    return false;
}

/// Every shown button of the screen that lies over the text of a label outside it, as "button over label".
std::vector<std::string> ButtonsOverText(const SceneObject& screen) {
    // The texts are gathered once, with their clipped rectangles, and then compared with each
    // button. The raw pointers hold because no frame runs in between.
    std::vector<std::pair<const SceneObject*, Box2>> texts;
    for (const Ref<Label>& label : screen.GetComponentsInChildren<Label>()) {
        // Empty, hidden or faded labels are left out, since a button over them hides nothing that
        // could be read.
        if (label->IsActiveAndEnabled() && label->IsShown() && !label->Text().empty() && !Faded(label->Object())) {
            texts.emplace_back(&label->Object(), Unmasked(label->Object()));
        }
    }
    std::vector<std::string> faults;
    for (const Ref<Button>& button : screen.GetComponentsInChildren<Button>()) {
        if (!button->Object().ActiveInHierarchy() || Faded(button->Object())) {
            continue;
        }
        const Box2 face = Unmasked(button->Object());
        for (const auto& [label, text] : texts) {
            const Box2 covered = face.Intersection(text);
            // A button's own caption lies over it by design. A label inside another button still
            // counts as covered text.
            const bool inside = label->GetComponentInParent<Button>() == button;
            // An overlap must be more than a pixel both ways, so edges that only touch or are
            // rounded are no fault: 200 by 0.8 pixels passes, 200 by 2 does not.
            if (!inside && !covered.IsEmpty() && covered.Width() > 1 && covered.Height() > 1) {
                faults.push_back(fmt::format("{} over {} \"{}\"", button->Object().Path(), label->Path(),
                                             label->GetComponent<Label>()->Text()));
            }
        }
    }
    return faults;
}

/// A player at the level that opens the daily missions, whose first missions wait for their first reset at 16:00.
void WriteMissionsPlayer(const SaveFolder& saves, const std::function<void(profile::Profile&)>& change = {}) {
    saves.WriteVeteran([&](profile::Profile& player) {
        // Levels are stored from 0, so 4 is the player's level 5. The change runs after this line
        // and can therefore set another level.
        player.Level = 4;
        if (change) {
            change(player);
        }
    });
}

TEST(Missions, ANewMissionsPlayerSeesBothTabsAndThreeDailyCardsAtTheStart) {
    SaveFolder saves;
    WriteMissionsPlayer(saves);
    Play game(Play::Online(saves));
    OpenDailyMissions(game);
    ScreenMissions* screen = Missions(game);
    ASSERT_EQ(screen->Tabs().size(), 2u);
    EXPECT_EQ(screen->Tabs()[0].Get(), screen->MainlineTab().Get()) << "the mainline tab comes first";
    const std::vector<std::string> progress = Labels(game, "progressText");
    // The count is checked first, because the loop below would pass on an empty list.
    ASSERT_EQ(progress.size(), 3u);
    for (const std::string& text : progress) {
        EXPECT_THAT(text, testing::StartsWith("0/"));
    }
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
}

TEST(Missions, OfflineOrWithoutTheServersTimeTheTabSaysSoAndOffersNoRefresh) {
    // Either case leaves the game without a server time: no services at all, or services that give
    // no date. Each one gets its own save folder, so missions given in the first can't show up in
    // the second.
    for (const std::string services : {"none", "builtin-without-date"}) {
        SaveFolder saves;
        WriteMissionsPlayer(saves);
        drive::DriverOptions options = Play::Options(saves);
        options.Services = services;
        Play game(options);
        OpenDailyMissions(game);
        EXPECT_THAT(Labels(game, "timerCountText"), Contains("Not connected")) << services;
        EXPECT_FALSE(Missions(game)->DailyTab()->IsRefreshOffered()) << services;
        EXPECT_EQ(Labels(game, "progressText").size(), 3u) << "missions are given offline too";
    }
}

TEST(Missions, TheCountdownReachesTheResetAndTheCardsAreReplaced) {
    SaveFolder saves;
    WriteMissionsPlayer(saves);
    drive::DriverOptions options = Play::Online(saves);
    // One minute before the daily reset, so the countdown shows seconds alone by the time the tab
    // is open. The pattern must match the whole text, and a text with minutes in it would fail.
    options.Clock = DateTime(2027, 3, 1, 15, 59, 0, DateTimeKind::Utc);
    Play game(options);
    OpenDailyMissions(game);
    EXPECT_THAT(Labels(game, "timerCountText"), Contains(testing::MatchesRegex("[0-9]+s")))
        << "under a minute to 16:00";
    // The ids are copied, because the tab's own map holds the new cards once the reset has passed.
    const std::vector<DataTag> before = [&] {
        std::vector<DataTag> ids;
        for (const auto& [id, card] : Missions(game)->DailyTab()->MissionWidgets()) {
            ids.push_back(id);
        }
        return ids;
    }();
    // Enough steps to run the game's clock through the last minute and past 16:00.
    game.Step(3700);
    const auto& after = Missions(game)->DailyTab()->MissionWidgets();
    ASSERT_EQ(after.size(), 3u);
    for (const DataTag id : before) {
        EXPECT_FALSE(after.contains(id)) << "the old cards are gone";
    }
    const profile::PlayerMissionsProfile& stored = game.Shared().Profile->MissionsProfile();
    // The reset of 1 March at 16:00 has been used, so the next one stands exactly a day later.
    EXPECT_EQ(stored.GetDailyMissionsNextResetDateTime(), DateTime(2027, 3, 2, 16, 0, 0, DateTimeKind::Utc));
}

TEST(Missions, AClaimedDailyMissionPaysOnceAcrossTapsAndARestart) {
    SaveFolder saves;
    WriteMissionsPlayer(saves);
    // These two outlive the first game, so that the second one can be compared with what the first
    // has paid and claimed.
    int coins = 0;
    DataTag claimed;
    {
        Play game(Play::Online(saves));
        OpenDailyMissions(game);
        // The first mission is reached, as a run would have reached it.
        auto& service = game.Game().Entry().Container().Get<missions::IDailyMissionsService>();
        ASSERT_FALSE(service.GetMissions().empty());
        // A snapshot held by value: its amount and rewards stay readable while the service's own
        // missions change.
        const missions::MissionSnapshot mission = service.GetMissions().front();
        claimed = mission.Id();
        service.GameplayMissionsService().SetMissionProgress(claimed, mission.Data.AmountToComplete, true);
        game.Press("btnHome");
        game.Step(30);
        OpenDailyMissions(game);
        // Read after the tab is open again, so only the claim lies between this count and the
        // check below.
        coins = Wallet(game, Currencies::Coin);
        const int expected = [&] {
            int sum = 0;
            for (const gamedata::Reward& reward : mission.Data.Rewards) {
                // Rewards can be in several currencies. Only coins are added up, and a mission
                // that pays none expects an unchanged wallet.
                sum += reward.RewardType == Currencies::Coin ? reward.Value : 0;
            }
            return sum;
        }();
        game.Press("claimButton");
        game.Step(2);
        const Ref<ui::DailyMissionWidget> card = Missions(game)->DailyTab()->MissionWidgets().at(claimed);
        // A second claim two steps after the first, through the handler itself, so it arrives
        // whether or not the button can still be pressed. It must not pay again.
        card->OnClaimClicked();
        game.Step(60);
        EXPECT_EQ(Wallet(game, Currencies::Coin), coins + expected);
        coins += expected;
        // The counter in the bar gets more steps than the wallet did before it is compared, since
        // the test asks only where it ends.
        game.Step(180);
        // The top bar's counters, coins before keys.
        const std::vector<std::string> counters = Labels(game, "label");
        ASSERT_FALSE(counters.empty());
        EXPECT_EQ(counters.front(), std::to_string(coins)) << "the top bar ends equal to the wallet";
    }
    // The first game is gone at the end of its block, so this one knows only what was written to
    // the save.
    Play again(Play::Online(saves));
    OpenDailyMissions(again);
    again.Step(30);
    EXPECT_EQ(Wallet(again, Currencies::Coin), coins) << "the claim and its pay were written together";
    const profile::PlayerMissionsProfile::Missions stored =
        again.Shared().Profile->MissionsProfile().GetDailyMissions();
    ASSERT_TRUE(stored.contains(claimed));
    EXPECT_TRUE(stored.Find(claimed)->IsClaimed);
    // The claimed card must not offer its button again after the restart, or the same mission
    // could be paid twice.
    EXPECT_THAT(again.Elements(), testing::Not(Contains(testing::Field(&VisibleElement::Name, "claimButton"))));
}

TEST(Missions, TheExperienceBarStandsAtItsGoalAfterAClaimThatLevelsUpAndThenShowsTheNewLevel) {
    SaveFolder saves;
    WriteMissionsPlayer(saves);
    Play game(Play::Online(saves));
    OpenDailyMissions(game);
    auto& service = game.Game().Entry().Container().Get<missions::IDailyMissionsService>();
    ASSERT_FALSE(service.GetMissions().empty());
    const missions::MissionSnapshot mission = service.GetMissions().front();
    // More than 1 is needed so that the claim goes past the goal and leaves points for the next
    // level.
    ASSERT_GT(mission.Data.XP, 1);
    service.GameplayMissionsService().SetMissionProgress(mission.Id(), mission.Data.AmountToComplete, true);
    auto& levels = game.Game().Entry().Container().Get<profile::IPlayerLevelService>();
    const int goal = levels.GetXpRequirementForNextLevel();
    // One point short of the level. With a goal of 100 and a mission of 50, the claim brings 149:
    // the bar must stop at 100/100, and the new level begins with 49.
    levels.SetXp(goal - 1);
    game.Press("btnHome");
    game.Step(30);
    OpenDailyMissions(game);
    // The level's bar comes first among the labels of this name. Without a bar the text is empty,
    // which fails the checks below instead of reading past the list.
    const auto levelBar = [&] {
        const std::vector<std::string> bars = Labels(game, "progressLabel");
        return bars.empty() ? std::string() : bars.front();
    };
    ASSERT_EQ(levelBar(), fmt::format("{}/{}", goal - 1, goal));

    game.Press("claimButton");
    // Each frame is checked and not just the last, because a bar that runs past its goal for a
    // moment would look right again at the end.
    for (int frame = 0; frame < 240; ++frame) {
        game.Step();
        const std::vector<std::string> counts = Strings::Split(levelBar(), '/');
        ASSERT_EQ(counts.size(), 2u) << levelBar();
        ASSERT_LE(std::stoi(counts[0]), std::stoi(counts[1])) << "frame " << frame;
    }
    EXPECT_EQ(levelBar(), fmt::format("{}/{}", goal, goal)) << "full, until the level-up is taken";
    // The service holds the whole sum at once, while the bar stays at its goal until the level-up
    // is taken.
    EXPECT_EQ(levels.XP(), goal - 1 + mission.Data.XP);

    // Home takes the level-up; the bar then counts in the new level.
    game.Press("btnHome");
    game.Reach("ScreenLevelUp");
    // The level-up and the ladder can follow one another, so the loop closes whichever is shown.
    // The limit of 20 presses lets a screen that won't close fail the test instead of hanging it.
    for (int presses = 0; presses < 20 && (game.Shows("ScreenLevelUp") || game.Shows("ScreenPlayerLadder"));
         ++presses) {
        game.Press(game.Shows("ScreenLevelUp") ? "button" : "close");
        game.Step(90);
    }
    game.Press("btnMiss");
    game.Reach("ScreenMissions");
    game.Step(30);
    EXPECT_EQ(levelBar(), fmt::format("{}/{}", levels.XP(), levels.GetXpRequirementForNextLevel()));
    // Taking the level-up removes the goal from the sum: goal - 1 + XP - goal leaves XP - 1.
    EXPECT_EQ(levels.XP(), mission.Data.XP - 1);
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
}

TEST(Missions, ReachedSlotLevelsOpenTheirCardsOnTheTab) {
    // Cards and locked slots add up to five in each row. Level indexes 6 and 7 stand on both sides
    // of the fourth slot's opening, and at 14 all five are open.
    const struct {
        int levelIndex;
        std::size_t cards, locked;
    } cases[] = {{6, 3, 2}, {7, 4, 1}, {14, 5, 0}};
    // The names are bound by position, so they must keep the order of the members above.
    for (const auto& [levelIndex, cards, locked] : cases) {
        SaveFolder saves;
        WriteMissionsPlayer(saves, [&](profile::Profile& player) { player.Level = levelIndex; });
        Play game(Play::Online(saves));
        OpenDailyMissions(game);
        const ui::TabDailyMissions& tab = *Missions(game)->DailyTab();
        EXPECT_EQ(tab.MissionWidgets().size(), cards) << "level " << levelIndex + 1;
        EXPECT_EQ(tab.LockedWidgets().size(), locked) << "level " << levelIndex + 1;
        EXPECT_THAT(game.Errors(), testing::IsEmpty());
    }
}

TEST(Missions, ASlotThatOpensIsShownWithoutScrollingTheListPastItsEnds) {
    // The two sizes differ in shape, 9:16 and 3:4, so the list has a different share of the screen
    // to scroll in.
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(768, 1024)}) {
        SaveFolder saves;
        // The level that opens the fourth slot, whose card the list then shows.
        WriteMissionsPlayer(saves, [](profile::Profile& player) { player.Level = 7; });
        drive::DriverOptions options = Play::Online(saves);
        options.Size = size;
        Play game(options);
        OpenDailyMissions(game);
        const ui::TabDailyMissions& tab = *Missions(game)->DailyTab();
        ASSERT_EQ(tab.MissionWidgets().size(), 4u) << size.y;
        // The content and the scroll view are reached from a card by its parents, so a new object
        // between them in the layout would break these two lines.
        const Ref<UIRect> content = tab.MissionWidgets().begin()->second->Object().Parent()->GetComponent<UIRect>();
        const Ref<ScrollView> list = content->Object().Parent()->GetComponent<ScrollView>();
        std::vector<Ref<UIRect>> cards;
        for (const Ref<SceneObject>& child : content->Object().Children()) {
            // Inactive children take no place in the list, and counting them would shift the index
            // of the fourth card.
            if (child->ActiveSelf()) {
                cards.push_back(child->GetComponent<UIRect>());
            }
        }
        // Four open cards and one locked slot, which makes cards[3] the slot that has just opened.
        ASSERT_EQ(cards.size(), 5u) << size.y;
        // The checks come before the step, so the very first frame is covered as well as those in
        // which the list may still move.
        for (int frame = 0; frame < 60; ++frame) {
            const Box2 view = list->Viewport().ScreenBounds();
            const Box2 opened = cards[3]->ScreenBounds();
            // The card must lie wholly in the view, with half a pixel allowed for rounding.
            ASSERT_GE(opened.Min.y, view.Min.y - 0.5f) << size.y << " frame " << frame;
            ASSERT_LE(opened.Max.y, view.Max.y + 0.5f) << size.y << " frame " << frame;
            // From here to the end of the pass the name means the content's bounds and no longer
            // the scroll view, so the viewport has to be read above.
            const Box2 list = content->ScreenBounds();
            // A list shorter than the view stands at its top.
            if (list.Height() >= view.Height()) {
                // Screen bounds count y from the bottom. With a view from 100 to 900 and a longer
                // list, the list's foot must be at 100 or lower, or a gap would show under the
                // last card.
                ASSERT_LE(list.Min.y, view.Min.y + 0.5f) << size.y << ": the list ends above the view";
            } else {
                ASSERT_LE(list.Max.y, view.Max.y + 0.5f) << size.y << ": the list begins above the view";
            }
            // Holds for both cases: a long list may run out above the view, and a short one is
            // pinned to its top by this check and the one before it.
            ASSERT_GE(list.Max.y, view.Max.y - 0.5f) << size.y << ": the list begins below the view";
            game.Step();
        }
        EXPECT_THAT(game.Errors(), testing::IsEmpty());
    }
}

// The button for new missions stands below the list, which ends above it: no card's text is read through it, with
// every count of cards, locked slots and claims, at the sizes that screens are checked at.
TEST(Missions, NoButtonOfTheDailyTabLiesOverAnyText) {
    // Three sizes, three levels and three claim counts make 27 games, each with its own save, so
    // no claim carries over into the next case.
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(768, 1024)}) {
        // Three cards and two locked slots, four and one, five and none.
        for (const int levelIndex : {4, 7, 14}) {
            for (const std::size_t claims : {0, 2, 5}) {
                const std::string name =
                    fmt::format("{}x{} level {} claims {}", size.x, size.y, levelIndex + 1, claims);
                SaveFolder saves;
                WriteMissionsPlayer(saves, [&](profile::Profile& player) { player.Level = levelIndex; });
                drive::DriverOptions options = Play::Online(saves);
                options.Size = size;
                Play game(options);
                OpenDailyMissions(game);
                auto& service = game.Game().Entry().Container().Get<missions::IDailyMissionsService>();
                const std::vector<missions::MissionSnapshot> missions = service.GetMissions();
                // Five claims at level index 4 become three, since only three missions are open
                // there; at 14 all five are claimed.
                const std::size_t claimed = std::min(claims, missions.size());
                for (std::size_t i = 0; i < claimed; ++i) {
                    service.GameplayMissionsService().SetMissionProgress(missions[i].Id(),
                                                                         missions[i].Data.AmountToComplete, true);
                }
                game.Press("btnHome");
                game.Step(30);
                OpenDailyMissions(game);
                // Taken after the second opening, because the screen of the first one has been
                // left.
                ScreenMissions& screen = *Missions(game);
                for (std::size_t i = 0; i < claimed; ++i) {
                    // Claimed through the card's handler, so a card that is scrolled out of view
                    // is claimed as well. The id finds the card whatever its place in the list.
                    screen.DailyTab()->MissionWidgets().at(missions[i].Id())->OnClaimClicked();
                    game.Step(5);
                }
                game.Step(240);
                // With every open mission claimed, the tab must offer new ones. That makes sure
                // the button is really there in some of the cases checked for overlaps.
                if (claimed == missions.size()) {
                    EXPECT_TRUE(screen.DailyTab()->IsRefreshOffered()) << name;
                }
                if (!screen.DailyTab()->IsRefreshOffered()) {
                    // Two parents up from a card: first the content, then the list that scrolls
                    // it.
                    SceneObject& list =
                        *screen.DailyTab()->MissionWidgets().begin()->second->Object().Parent()->Parent();
                    EXPECT_NEAR(UIRect::Of(list).ScreenBounds().Min.y,
                                UIRect::Of(screen.DailyTab()->Object()).ScreenBounds().Min.y, 0.5f)
                        << name << ": without the button the list reaches the tab's foot";
                }
                // Run after the claims have settled, so that it judges the layout at rest and not
                // cards on the move.
                EXPECT_THAT(ButtonsOverText(screen.Object()), testing::IsEmpty()) << name;
                // The failure carries the name of the case, without which an error from one of
                // many games could not be placed.
                if (!game.Errors().empty()) {
                    ADD_FAILURE() << name << ": " << game.Errors().front();
                }
            }
        }
    }
}

TEST(Missions, TheSeasonsBarAboveThemSaysWhereThePointsStandAndCoversNoTab) {
    SaveFolder saves;
    // A level at which the season pass is open, so that its bar stands below the level's.
    WriteMissionsPlayer(saves, [](profile::Profile& player) { player.Level = 6; });
    Play game(Play::Online(saves));
    game.ReachHome();
    game.Press("btnMiss");
    game.Reach("ScreenMissions");
    game.Step(60);
    std::vector<VisibleElement> bars;
    // Starts beyond any screen position, so the first tab found replaces it and the smallest top
    // edge remains.
    float tabsTop = 1e9f;
    for (const VisibleElement& element : game.Elements()) {
        if (element.Name == "progressLabel") {
            bars.push_back(element);
        }
        if (element.Kind == "button" && (element.Text == "Missions" || element.Text == "Daily missions")) {
            tabsTop = std::min(tabsTop, element.Bounds.Min.y);
        }
    }
    // The order matters below: the level's bar comes first, the season's second.
    ASSERT_EQ(bars.size(), 2u) << "the level's bar and the season's";
    EXPECT_EQ(bars[1].Text, "0/100") << "the season's first tier, as it stands";
    // The bounds of visible elements count y downwards, unlike the screen bounds used elsewhere
    // here: the lower edge of the bar is its largest y and must not pass the upper edge of a tab.
    EXPECT_LE(bars[1].Bounds.Max.y, tabsTop);
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
}

// The daily missions pay season points, by which the pass climbs: a claim that reaches a tier's points opens it.
TEST(Missions, ADailyMissionsSeasonPointsRaiseThePassAndOpenItsNextTier) {
    SaveFolder saves;
    // Five points short of the first tier of the first season, at the level that opens the pass.
    WriteMissionsPlayer(saves, [](profile::Profile& player) {
        player.Level = 6;
        // The season is named by the ticks of its start, written as text. The 95 points leave 5 to
        // the first tier, which needs 100.
        player.SeasonPass = {std::to_string(DateTime(2024, 1, 1, 10, 0, 0).Ticks()), 95, true,
                             std::vector<std::string>()};
    });
    Play game(Play::Online(saves));
    OpenDailyMissions(game);
    auto& service = game.Game().Entry().Container().Get<missions::IDailyMissionsService>();
    ASSERT_FALSE(service.GetMissions().empty());
    const missions::MissionSnapshot mission = service.GetMissions().front();
    // The result points into the snapshot's own rewards, so the mission has to stay alive as long
    // as it is used.
    const auto points = std::ranges::find(mission.Data.Rewards, Currencies::SeasonPoint, &gamedata::Reward::RewardType);
    ASSERT_NE(points, mission.Data.Rewards.end()) << "every daily mission pays season points";
    // Fewer than 5 points would leave the first tier closed, and the checks on the next tier would
    // mean nothing.
    ASSERT_GE(points->Value, 5);
    service.GameplayMissionsService().SetMissionProgress(mission.Id(), mission.Data.AmountToComplete, true);
    game.Press("btnHome");
    game.Step(30);
    OpenDailyMissions(game);
    EXPECT_THAT(Labels(game, "progressLabel"), Contains("95/100")) << "the season's bar before the claim";

    game.Press("claimButton");
    game.Step(240);
    const int expected = 95 + points->Value;
    EXPECT_EQ(saves.ReadProfile().SeasonPass.Points, expected) << "written with the claim";
    // The first tier is passed, its rewards wait to be claimed, and the second counts towards its 150 points.
    const std::optional<economy::SeasonPassModel> season =
        game.Game().Entry().Container().Get<economy::ISeasonPassService>().TryGetModel();
    ASSERT_TRUE(season);
    EXPECT_EQ(season->CurrentTierIndex, 1);
    // Points in a tier count from where the last one ended. A mission of 10 points gives 105 in
    // all, which is 5 of the 150 for the second tier.
    EXPECT_EQ(season->TierRelativePoints, expected - 100);
    EXPECT_EQ(season->NextTierRequiredPoints, 150);
    // Reaching a tier makes its reward available but doesn't pay it; claiming it is a step of its
    // own.
    EXPECT_EQ(season->Tiers.at(0).FreeReward.State, economy::SeasonRewardState::Available);
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
}

// Offline at a first start no server time has begun a season: the points of a claim wait for the first season that
// the game comes to know, and that season begins with them.
TEST(Missions, SeasonPointsClaimedBeforeAnySeasonIsKnownGoToTheFirstSeasonOnline) {
    SaveFolder saves;
    WriteMissionsPlayer(saves, [](profile::Profile& player) { player.Level = 6; });
    int points = 0;
    {
        // Started with the plain options and not online, so that no server time can begin a
        // season.
        Play game(Play::Options(saves));
        OpenDailyMissions(game);
        // The rest of the test depends on this: with a season already known, the points would go
        // straight to it.
        ASSERT_FALSE(game.Game().Entry().Container().Get<economy::ISeasonPassService>().TryGetModel())
            << "no season is known offline";
        auto& service = game.Game().Entry().Container().Get<missions::IDailyMissionsService>();
        ASSERT_FALSE(service.GetMissions().empty());
        const missions::MissionSnapshot mission = service.GetMissions().front();
        const auto reward =
            std::ranges::find(mission.Data.Rewards, Currencies::SeasonPoint, &gamedata::Reward::RewardType);
        ASSERT_NE(reward, mission.Data.Rewards.end());
        // Kept outside the block, since the mission ends with the offline game and the online one
        // is compared with it.
        points = reward->Value;
        ASSERT_GT(points, 0);
        service.GameplayMissionsService().SetMissionProgress(mission.Id(), mission.Data.AmountToComplete, true);
        game.Press("btnHome");
        game.Step(30);
        OpenDailyMissions(game);
        game.Press("claimButton");
        game.Step(240);
        const profile::Profile stored = saves.ReadProfile();
        // No season id but a count of points: that is how points wait in the save for a season to
        // be found.
        EXPECT_FALSE(stored.SeasonPass.Id);
        EXPECT_EQ(stored.SeasonPass.Points, points) << "kept with the claim";
        EXPECT_THAT(game.Errors(), testing::IsEmpty());
    }
    Play online(Play::Online(saves));
    online.ReachHome();
    online.Step(60);
    const profile::Profile stored = saves.ReadProfile();
    ASSERT_TRUE(stored.SeasonPass.Id) << "home has begun the season";
    // The same number as before, so beginning the season has neither dropped the waiting points
    // nor added them twice.
    EXPECT_EQ(stored.SeasonPass.Points, points);
    const std::optional<economy::SeasonPassModel> season =
        online.Game().Entry().Container().Get<economy::ISeasonPassService>().TryGetModel();
    ASSERT_TRUE(season);
    // The model is built for the new season and must count the waiting points as its own, not just
    // leave them in the save.
    EXPECT_EQ(season->AccumulatedPoints, points);
    EXPECT_THAT(online.Errors(), testing::IsEmpty());
}

TEST(Missions, AMainlineSetIsPaidOnceWhenItsRewardScreenClosesAndTheNextSetOpens) {
    SaveFolder saves;
    WriteMissionsPlayer(saves);
    int coinsAfter = 0;
    {
        Play game(Play::Online(saves));
        game.ReachHome();
        auto& mainline = game.Game().Entry().Container().Get<missions::IMainlineMissionsService>();
        // A copy of the set as it stood before any claim. Its ids, amounts and rewards are used
        // all through the block, even after the next set has opened.
        const std::optional<missions::MainlineMissionSet> first = mainline.TryGetMissionSet(0);
        ASSERT_TRUE(first);
        // Every mission of the first set reached, as runs and the menus would reach them.
        for (const missions::MissionSnapshot& mission : first->GameplayMissions) {
            // The two kinds of mission have separate services, so each is filled through its own;
            // the set is complete only with both.
            mainline.GameplayMissionsService().SetMissionProgress(mission.Id(), mission.Data.AmountToComplete, true);
        }
        for (const missions::MissionSnapshot& mission : first->MetaMissions) {
            mainline.MetaMissionsService().SetMissionProgress(mission.Id(), mission.Data.AmountToComplete, true);
        }
        game.Press("btnMiss");
        game.Reach("ScreenMissions");
        game.Step(20);
        ui::TabMainlineMissions& tab = *Missions(game)->MainlineTab();
        for (const auto& list : {first->GameplayMissions, first->MetaMissions}) {
            for (const missions::MissionSnapshot& mission : list) {
                tab.MissionWidget(mission.Id())->OnClaimClicked();
                game.Step(5);
            }
        }
        // Claiming every mission completes the set but doesn't pay for it. The picture clicked
        // below needs this state to lead to the reward.
        ASSERT_EQ(tab.SetWidgets()[0]->CurrentState(), missions::MainlineMissionSet::State::Completed);
        // Read after the missions are claimed, so the coins they paid are not mistaken for the
        // set's own reward.
        const int coins = Wallet(game, Currencies::Coin);
        int setCoins = 0;
        for (const gamedata::Reward& reward : first->MissionSetRewards) {
            setCoins += reward.RewardType == Currencies::Coin ? reward.Value : 0;
        }
        tab.SetWidgets()[0]->OnPolaroidClicked();
        game.Reach("ScreenMainlineMissionSetReward", 120);
        game.Step(30);
        // The pay belongs to closing the screen, so the wallet must stand still while the reward
        // is only being shown.
        EXPECT_EQ(Wallet(game, Currencies::Coin), coins) << "nothing before the close";
        game.Press("closeButton");
        game.Step(60);
        EXPECT_FALSE(game.Shows("ScreenMainlineMissionSetReward"));
        EXPECT_EQ(Wallet(game, Currencies::Coin), coins + setCoins);
        EXPECT_EQ(mainline.CurrentSetIndex(), 1u);
        EXPECT_TRUE(tab.IsTooltipShown()) << "the next set is announced";
        // The finished set stays on the tab beside the one that has just opened.
        EXPECT_EQ(tab.SetCount(), 2);
        coinsAfter = Wallet(game, Currencies::Coin);
        EXPECT_THAT(game.Errors(), testing::IsEmpty());
    }
    Play again(Play::Online(saves));
    again.ReachHome();
    again.Step(30);
    EXPECT_EQ(Wallet(again, Currencies::Coin), coinsAfter) << "a restart pays nothing again";
    // The step to the second set must be in the save too. A restart at index 0 would offer the
    // paid set again.
    EXPECT_EQ(again.Game().Entry().Container().Get<missions::IMainlineMissionsService>().CurrentSetIndex(), 1u);
}

TEST(Missions, AnOpenTabShowsTheMissionsThatTheReturningConnectionBrings) {
    SaveFolder saves;
    WriteMissionsPlayer(saves);
    Play game(Play::Online(saves));
    OpenDailyMissions(game);
    // The call is expected to give false once the game has seen the cut, and true further down
    // when it has seen the return.
    ASSERT_FALSE(game.SetNetwork(false, 600)) << "the game notices the cut";
    game.Step(10);
    EXPECT_THAT(Labels(game, "timerCountText"), Contains("Not connected"));
    EXPECT_FALSE(Missions(game)->DailyTab()->IsRefreshOffered());
    // Offline past 16:00: nothing resets until the connection is back.
    auto& daily = game.Game().Entry().Container().Get<missions::IDailyMissionsService>();
    // Opening the game may already have given missions by a reset, so the checks count from here
    // and not from 0.
    const int resets = daily.ResetCount();
    // Thirty hours pass 16:00 at least once from any time of day, and twice from, say, 15:00. Even
    // then a single reset is expected on return.
    Clock::Current().Advance(TimeSpan::FromHours(30));
    game.Step(30);
    EXPECT_EQ(daily.ResetCount(), resets);
    // Copied before the connection is back, because the reset replaces the service's missions and
    // the old ids are needed below.
    const std::vector<missions::MissionSnapshot> before = daily.GetMissions();
    ASSERT_TRUE(game.SetNetwork(true, 600));
    game.Step(30);
    EXPECT_EQ(daily.ResetCount(), resets + 1) << "one reset when the connection returns";
    // The tab was never left, so its cards can match the service only if it rebuilt them by
    // itself.
    for (const missions::MissionSnapshot& mission : daily.GetMissions()) {
        EXPECT_TRUE(Missions(game)->DailyTab()->MissionWidgets().contains(mission.Id()))
            << "the tab shows the new cards";
    }
    // The new cards must replace the old ones and not join them.
    for (const missions::MissionSnapshot& old : before) {
        EXPECT_FALSE(Missions(game)->DailyTab()->MissionWidgets().contains(old.Id()));
    }
    EXPECT_THAT(Labels(game, "timerCountText"), testing::Not(Contains("Not connected")));
}

} // namespace
} // namespace kestrel
