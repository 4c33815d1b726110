#include "economy/boards/BoardService.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/riders/RiderRoster.h"
#include "engine/assets/TypeRegistry.h"
#include "run/track/themes/Districts.h"
#include "support/TestRuntime.h"
#include "ui/library/UIView.h"
#include "ui/screens/ladders/LadderRewardWidgetSetupStrategy.h"
#include "ui/screens/ladders/LadderScrollView.h"
#include "ui/screens/ladders/LadderWidgets.h"
#include "ui/screens/ladders/ScreenScoreLadder.h"
#include "ui/screens/ladders/trials/TrialLadderProgressBar.h"
#include "ui/screens/ladders/trials/TrialWidgets.h"
#include "ui/screens/rewards/RewardContexts.h"
#include "ui/sprites/UISpritesProvider.h"
#include "ui/support/MenuFixture.h"

#include <gmock/gmock.h>

namespace kestrel::ui {
namespace {

TEST(LadderRows, AnAmountReadsBareAndTheRunBonusWithAPlus) {
    EXPECT_EQ(LadderRewardText(DataTags::Currencies::Coin, "", 300), "300");
    EXPECT_EQ(LadderRewardText(DataTags::Currencies::GlobalRunBonus, "", 1), "+1");
}

TEST(ScoreLadder, TheShownPortraitStandsInTheMiddleButTheRowStopsAtItsEnd) {
    const struct {
        int index;
        float content, x;
    } cases[] = {
        {0, 2000, (30 + 168) * 0.5f - 500}, // the first portraits move the row the other way
        {3, 2000, (30 + 168) * 3.5f - 500}, //
        {9, 2000, 1000},                    // capped at the content's width less the view's
        {9, 900, -100},                     // a row narrower than its view
    };
    for (const auto& [index, content, x] : cases) {
        EXPECT_FLOAT_EQ(PortraitRowScroll(index, 30, 168, 1000, content), x) << index;
    }
}

TEST(LadderRows, TheScrollerIsGivenTheRowThatBringsTheFocusIntoTheMiddleOfTheView) {
    const struct {
        int focus, count;
        float view;
        int element;
    } cases[] = {
        {0, 39, 2040, 5},   // the view's top stands four rows above the first, so the bottom shows
        {11, 39, 2040, 16}, //
        {38, 39, 2040, 43}, // past the last row: the top shows
        {3, 8, 540, 5},     // a shorter view
        {0, 0, 2040, 0},    // no rows
    };
    for (const auto& [focus, count, view, element] : cases) {
        EXPECT_EQ(ScrollElementForFocus(focus, count, 270, view, 30, 30), element) << focus << " of " << count;
    }
}

TEST(TrialLadder, ScoresMapOntoTheMiddlesOfTheBands) {
    const std::vector<int> thresholds{100, 300, 600};
    const struct {
        int score;
        float height;
    } cases[] = {
        {0, 0}, {50, 125}, {100, 250}, {200, 500}, {300, 750}, {450, 1000}, {600, 1250}, {9000, 1250}, {-5, 0},
    };
    for (const auto& [score, height] : cases) {
        EXPECT_FLOAT_EQ(ScoreToHeight(thresholds, score, 500), height) << score;
    }
    EXPECT_FLOAT_EQ(ScoreToHeight({}, 10, 500), 0);
}

TEST(TrialLadder, TenStepsMakeTheBackgroundOfTheirBands) {
    EXPECT_FLOAT_EQ(TrialLadderBackgroundHeight(10, 500, 40), 4710);
    EXPECT_FLOAT_EQ(TrialLadderBackgroundHeight(1, 500, 40), 210);
}

TEST(TrialLadder, AButtonWithoutRewardsHasNoInfo) {
    const TestRuntime runtime;
    const Ref<SceneObject> object = SceneObject::Create("Button");
    object->SetActive(false);
    const Ref<TrialLadderButtonWidget> button = object->AddComponent<TrialLadderButtonWidget>();
    int tooltips = 0;
    button->SetBindings({}, [&](TrialLadderButtonWidget&, const std::string&, const gamedata::Reward&) { ++tooltips; });
    for (const bool withReward : {false, true}) {
        TrialLadderButtonWidget::WidgetContext context{.LadderStepId = "trial-1", .ShowTooltip = true};
        if (withReward) {
            context.Rewards.push_back({DataTags::Currencies::Coin, 50});
        }
        button->SetContext(context);
        button->OnInfo();
    }
    EXPECT_EQ(tooltips, 1);
}

TEST(TrialLadder, AStateOutOfRangeIsRefused) {
    const TestRuntime runtime;
    const Ref<SceneObject> object = SceneObject::Create("Band");
    const Ref<TrialLadderBackgroundWidget> band = object->AddComponent<TrialLadderBackgroundWidget>();
    EXPECT_NO_THROW(band->SetState(RewardState::ClaimedLatest));
    EXPECT_THROW(band->SetState(static_cast<RewardState>(6)), ArgumentOutOfRangeException);
    const Ref<TrialLadderProgressBarWidget> bar = object->AddComponent<TrialLadderProgressBarWidget>();
    EXPECT_THROW(bar->SetState(static_cast<TrialLadderProgressBarWidget::WidgetState>(3)), ArgumentOutOfRangeException);
}

TEST_F(Menus, ATrialCardSelectsItsTrialAndAsksForItsTimeOnceWhateverItShows) {
    PerGame<Assets>().Files.Add("TrialCard.template.json", R"({
      "components": {"UIRect": {"size": [600, 300]}, "Button": {},
        "TrialWidget": {"nameText": "#Name", "timerWidget": "#Timer", "button": "#", "breadcrumb": "#Marker"}},
      "children": [
        {"name": "Name", "components": {"Label": {}}},
        {"name": "Timer", "components": {"TimerWidget": {"refreshTimerText": "#Timer/Text"}}, "children": [
          {"name": "Text", "components": {"Label": {}}}]},
        {"name": "Marker", "active": false}
      ]})");
    const Ref<TrialWidget> card =
        Instantiate(LoadTemplate("TrialCard"), UIViews::Get(Views::Popup).Root())->GetComponent<TrialWidget>();
    std::vector<std::string> selected;
    std::vector<std::string> refreshed;
    TrialWidget::Context context{.Id = "trial-1", .Name = "Sprint", .IsUnlocked = true};
    context.SelectTrialAction = [&](const std::string& id) { selected.push_back(id); };
    context.RefreshTrialTimerAction = [&](const std::string& id) { refreshed.push_back(id); };
    card->Apply(context);
    EXPECT_TRUE(card->ShowsBreadcrumb()) << "an unlocked trial not yet seen";
    context.Id = "trial-2";
    card->Apply(context);

    card->Object().Find("Timer")->GetComponent<TimerWidget>()->RefreshEvent.Raise();
    EXPECT_THAT(refreshed, testing::ElementsAre("trial-2"));
    card->Object().GetComponent<Button>()->Click();
    EXPECT_THAT(selected, testing::ElementsAre("trial-2"));
    EXPECT_FALSE(card->ShowsBreadcrumb()) << "a tap sees it";
}

TEST_F(Menus, OnlyUnlocksHaveAStrategyAndOnlyAKnownBoxHasInfo) {
    using namespace DataTags;
    DiContainer& container = _context.Container();
    MysteryBoxCollection boxes;
    boxes.MysteryBoxes.push_back({.DataTag = ShopProducts::MysteryBox_Super});
    const economy::MysteryBoxProvider known(boxes);
    const LadderRewardWidgetSetupStrategy strategies(
        container.Get<economy::CharactersDataConfig>(), container.Get<run::IDistrictDataProvider>(),
        container.Get<economy::IBoardService>(), container.Get<IUISpritesProvider>(), known);
    for (const DataTag plain :
         {Currencies::Coin, Currencies::Key, Currencies::RiderToken, Currencies::GlobalRunBonus}) {
        EXPECT_FALSE(strategies.TryGetScoreTierWidgetContext(plain)) << DataTags::NameOf(plain);
    }
    const ILadderRewardWidgetSetupStrategy* box = strategies.TryGetScoreTierWidgetContext(Currencies::MysteryBoxUnlock);
    ASSERT_TRUE(box);
    const LadderInfoPopup info = box->GetInfoPopupContext(ShopProducts::MysteryBox_Super);
    EXPECT_EQ(info.Screen, Screens::MysteryBoxContents);
    const auto* contents = dynamic_cast<const ScreenMysteryBoxContentActivationContext*>(info.Context.get());
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->MysteryBox.DataTag, ShopProducts::MysteryBox_Super);
    EXPECT_EQ(box->GetInfoPopupContext(ShopProducts::MysteryBox_Regular).Screen, DataTag::None) << "an unknown box";
    EXPECT_EQ(box->GetRewardLocalizationKey(ShopProducts::MysteryBox_Super), "ui.screen_mystery_box_contents.super");

    const ILadderRewardWidgetSetupStrategy* district =
        strategies.TryGetScoreTierWidgetContext(Currencies::DistrictUnlock);
    ASSERT_TRUE(district);
    EXPECT_EQ(district->GetRewardLocalizationKey(Districts::Park), "districts.park");
    EXPECT_EQ(district->GetRewardLocalizationKey(Districts::Sewer), "") << "a district that the game lacks";
    EXPECT_EQ(district->GetInfoPopupContext(Districts::Park).Screen, DataTag::None);
    for (const DataTag unlock : {Currencies::RiderUnlock, Currencies::BoardUnlock}) {
        EXPECT_TRUE(strategies.TryGetScoreTierWidgetContext(unlock)) << DataTags::NameOf(unlock);
    }
}

/// What a trial ladder screen holds its bar in.
class TrialBarHolder final : public Component {
public:
    TrialLadderProgressBar Bar;
    KESTREL_FIELDS(Bar)
};

TEST_F(Menus, TheTrialBarMarksEachThresholdAndRisesFromTheScoreOnArrival) {
    PerGame<TypeRegistry>().Add<TrialBarHolder>();
    PerGame<Assets>().Files.Add("TrialBar.template.json", R"({
      "components": {"UIRect": {}, "TrialBarHolder": {"bar": {
        "stepWidget": "#Mark", "progressBarsWidget": "#Bars", "header": "#Header", "stepsLayoutParent": "#Steps",
        "background": "#Background", "backgroundContainer": "#Container"}}},
      "children": [
        {"name": "Mark", "active": false, "components": {"UIRect": {}, "Image": {},
          "TrialLadderProgressBarStepWidget": {"text": "#Mark/Text", "image": "#Mark",
            "thresholdLockedSprite": "ui/icons/Lock", "thresholdReachedSprite": "ui/icons/Check"}},
         "children": [{"name": "Text", "components": {"Label": {}}}]},
        {"name": "Bars", "components": {"UIRect": {}, "TrialLadderProgressBarWidget": {"progressBar": "#Bars/Progress",
          "goalBar": "#Bars/Goal", "backgroundBar": "#Bars/Back", "pointer": "#Bars/Pointer",
          "progressionStartAudioAsset": "audio/Claim"}},
         "children": [{"name": "Progress", "components": {"UIRect": {}}}, {"name": "Goal", "components": {"UIRect": {}}},
                      {"name": "Back", "components": {"UIRect": {}}}, {"name": "Pointer", "components": {"UIRect": {}}}]},
        {"name": "Header", "components": {"UIRect": {}}},
        {"name": "Steps", "components": {"UIRect": {}}},
        {"name": "Background", "components": {"UIRect": {}}},
        {"name": "Container", "components": {"UIRect": {}}}
      ]})");
    const Ref<SceneObject> made = Instantiate(LoadTemplate("TrialBar"), UIViews::Get(Views::Popup).Root());
    TrialLadderProgressBar& bar = made->GetComponent<TrialBarHolder>()->Bar;
    std::vector<gamedata::LadderStep> steps;
    for (const int score : {100, 300, 600}) {
        steps.push_back({.Id = fmt::format("t-{}", score), .Score = score, .ScoreText = std::to_string(score)});
    }
    std::vector<std::string> played;
    bar.Build(steps, 300, 450, [&](const AssetRef& sound) { played.push_back(sound.Address); });

    ASSERT_EQ(bar.Marks().size(), 3u);
    const std::vector<Ref<SceneObject>> order = made->Find("Steps")->Children();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back()->GetComponentInChildren<Label>()->Text(), "100") << "the first threshold at the bottom";
    EXPECT_TRUE(bar.Marks()[1]->ShowsReached()) << "a score equal to the threshold reaches it";
    EXPECT_FALSE(bar.Marks()[2]->ShowsReached());
    const auto height = [&](std::string_view name) { return made->Find(name)->GetComponent<UIRect>()->SizeDelta().y; };
    EXPECT_FLOAT_EQ(height("Background"), 1210);
    EXPECT_FLOAT_EQ(height("Container"), 1250);
    EXPECT_FLOAT_EQ(made->Find("Header")->GetComponent<UIRect>()->AnchoredPosition().y, 1300);
    EXPECT_FLOAT_EQ(height("Bars/Progress"), 710);
    EXPECT_FLOAT_EQ(height("Bars/Goal"), 960);
    EXPECT_FLOAT_EQ(height("Bars/Back"), 1210);
    EXPECT_FLOAT_EQ(made->Find("Bars/Pointer")->GetComponent<UIRect>()->AnchoredPosition().y, 710);
    EXPECT_EQ(bar.GetHeightOfSurpassedElements(0), 0);
    EXPECT_EQ(bar.GetHeightOfSurpassedElements(2), 750);

    bar.ProgressBars()->SetState(TrialLadderProgressBarWidget::WidgetState::StartProgress);
    EXPECT_THAT(played, testing::ElementsAre("audio/Claim"));
    bar.Build(steps, 0, 0, {});
    Frames();
    EXPECT_EQ(made->Find("Steps")->Children().size(), 3u) << "a new build replaces the marks";
}

} // namespace
} // namespace kestrel::ui
