/*
 * Checks the trial ladder from its pure functions up to the whole screen. The first tests call the
 * builder and the height and scroll functions with plain numbers. The rest derive from
 * TrialLadderScreen, which registers a fake trials service and fixed boxes in a context of its
 * own, and Show sets the trial's progress before it opens the screen. From there the tests advance
 * frames and read the presenter's rung states, the claimed steps held by the fake and the wallet
 * in the profile.
 */
#include "economy/boards/BoardService.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/rewards/RewardConfigs.h"
#include "economy/rewards/RewardService.h"
#include "economy/riders/RiderRoster.h"
#include "engine/assets/Assets.h"
#include "run/track/themes/Districts.h"
#include "support/TestRuntime.h"
#include "trials/ITrialsService.h"
#include "ui/library/UITransition.h"
#include "ui/library/UIView.h"
#include "ui/screens/ladders/trials/ScreenTrialLadder.h"
#include "ui/screens/ladders/trials/ScreenTrialLadderPresenter.h"
#include "ui/screens/rewards/RewardSequence.h"
#include "ui/screens/rewards/ScreenMysteryBoxContent.h"
#include "ui/sprites/UISpritesProvider.h"
#include "ui/support/MenuFixture.h"

#include <gmock/gmock.h>

namespace kestrel::ui {
namespace {

namespace Currencies = DataTags::Currencies;
using Kind = TrialLadderBuilder::RewardType;
using gamedata::Reward;
using trials::TrialLadderStep;

// Joins the unlock currency with the box's product tag, the form in which a ladder step names a
// box as its reward.
DataTag Box(DataTag box) {
    return DataTag::Composite(Currencies::MysteryBoxUnlock, box);
}

TEST(TrialLadderBuilder, EachRewardGetsItsKindAndTheRungItsButton) {
    const TestRuntime runtime;
    const DataTag riderBox = Box(DataTags::ShopProducts::MysteryBox_RiderToken);
    const DataTag boardBox = Box(DataTags::ShopProducts::MysteryBox_BoardToken);
    // A lone coin or rider token reward takes the Single layout. Two rewards, a lone unlock or a
    // lone box take the Wide one.
    const struct {
        std::vector<Reward> rewards;
        std::vector<Kind> kinds;
        LayoutType layout;
    } cases[] = {
        {{{Currencies::Coin, 50}}, {Kind::Coin}, LayoutType::Single},
        {{{Currencies::Coin, 50}, {Currencies::Key, 2}}, {Kind::Coin, Kind::Key}, LayoutType::Wide},
        {{{DataTag::Composite(Currencies::RiderUnlock, DataTags::Character::Emlyn), 1}},
         {Kind::RiderUnlock},
         LayoutType::Wide},
        {{{riderBox, 1}}, {Kind::RiderTokenBox}, LayoutType::Wide},
        {{{boardBox, 1}, {Currencies::GlobalRunBonus, 1}},
         {Kind::BoardTokenBox, Kind::GlobalRunBonus},
         LayoutType::Wide},
        {{{DataTag::Composite(Currencies::RiderToken, DataTags::Character::Emlyn), 20}},
         {Kind::RiderToken},
         LayoutType::Single},
        {{{DataTag::Composite(Currencies::DistrictUnlock, DataTags::Districts::Park), 1}},
         {Kind::District},
         LayoutType::Wide},
    };
    for (const auto& [rewards, kinds, layout] : cases) {
        const TrialLadderStep step{.LadderStepId = "s", .Score = 10, .Rewards = rewards};
        // The vectors are compared whole, so the kinds must come in the order of the rewards: coin
        // then key gives Coin, Key.
        EXPECT_EQ(TrialLadderBuilder::DetectRewardTypes(step), kinds) << DataTags::NameOf(rewards[0].RewardType);
        EXPECT_EQ(TrialLadderBuilder::DetectLayout(step), layout) << DataTags::NameOf(rewards[0].RewardType);
    }
    EXPECT_THAT(runtime.Errors(), testing::IsEmpty());
}

TEST(TrialLadderBuilder, AnotherBoxIsDrawnAsCoinsAndSaysSo) {
    const TestRuntime runtime;
    // A box that is neither the rider token nor the board token one. It still yields one kind, so
    // the rung has something to draw, and the error is how the wrong config gets noticed.
    const TrialLadderStep step{.Rewards = {{Box(DataTags::ShopProducts::MysteryBox_Regular), 1}}};
    EXPECT_THAT(TrialLadderBuilder::DetectRewardTypes(step), testing::ElementsAre(Kind::Coin));
    EXPECT_THAT(runtime.Errors(),
                testing::Contains(testing::HasSubstr("No such mystery box defined for ladder layout: ")));
}

TEST(TrialLadder, EqualThresholdsShareTheBandOfTheLaterOne) {
    const std::vector<int> thresholds{100, 100, 300};
    // With bands 500 high, the rungs' middles stand at 250, 750 and 1250. A score of 99 out of 100
    // is 247.5 of the first 250, expected as 248.
    EXPECT_FLOAT_EQ(ScoreToHeight(thresholds, 99, 500), 248);
    // A score of 100 meets both equal thresholds and stands at the middle of the second band, 500
    // + 250. The next line is halfway from 100 to 300, so halfway from 750 to 1250.
    EXPECT_FLOAT_EQ(ScoreToHeight(thresholds, 100, 500), 750);
    EXPECT_FLOAT_EQ(ScoreToHeight(thresholds, 200, 500), 1000);
}

TEST(TrialLadder, TheScrollKeepsTheHeightInViewAndTheLadderAgainstTheViewsEnds) {
    // The position is the height less 150, negated, and held between view less ladder and 0. In
    // the third row 4900 would give -4750 and is held at 1000 - 5000 = -4000. In the last row 300
    // would give -150, but the ladder fits in the view and stays at 0.
    const struct {
        float height, ladder, view, position;
    } cases[] = {
        {0, 5000, 1000, 0},        // the bottom rests on the view's bottom
        {2150, 5000, 1000, -2000}, // the height stands 150 above the view's bottom
        {4900, 5000, 1000, -4000}, // the top rests on the view's top
        {300, 800, 1000, 0},       // a ladder shorter than its view does not move
    };
    for (const auto& [height, ladder, view, position] : cases) {
        EXPECT_FLOAT_EQ(TrialLadderScrollPosition(height, ladder, view), position) << height;
    }
}

/// One trial, held as the trials service holds it.
class OneTrial final : public trials::NullTrialsService {
public:
    trials::Trial Trial;
    int ProgressWrites = 0;

    std::vector<trials::Trial> GetTrials() const override { return {Trial}; }
    // Returns a copy, so a later SetProgress moves the progress of the held trial and not that of
    // one already fetched.
    std::optional<trials::Trial> TryGetTrial(std::string_view id) const override {
        return id == Trial.Id ? std::optional(Trial) : std::nullopt;
    }
    void SetProgress(std::string_view id, int progress) override {
        if (id == Trial.Id) {
            ++ProgressWrites;
            // Reads the old Progress, so it must come before the next line overwrites it. Writing
            // 420 over 150 and 420 makes both 420, after which nothing is left to climb. A value
            // below the previous progress pulls that down with it.
            Trial.PreviousProgress = progress < Trial.PreviousProgress ? progress : Trial.Progress;
            Trial.Progress = progress;
        }
    }
    bool TryClaimLadderReward(std::string_view id, std::string_view step) override {
        // Refuses another trial's id and a step already in the list, so a step is claimed at most
        // once.
        if (id != Trial.Id || std::ranges::find(*Trial.RewardsClaimed, step) != Trial.RewardsClaimed->end()) {
            return false;
        }
        Trial.RewardsClaimed->emplace_back(step);
        return true;
    }
};

/// A rider token box holds 100 coins and a board token box 7 keys.
class FixedBoxes final : public economy::IMysteryBoxRewardProvider {
    std::vector<Reward> GetRewardsFromMysteryBox(const MysteryBox& box) override {
        if (box.DataTag == DataTags::ShopProducts::MysteryBox_RiderToken) {
            return {{Currencies::Coin, 100}};
        }
        // Reached by every box but the rider token one.
        return {{Currencies::Key, 7}};
    }
};

// Builds on the menu fixture and adds what the ladder screen needs, with one trial of ten steps.
// Tests may still alter that trial before they call Show.
class TrialLadderScreen : public Menus {
protected:
    // The transition and the trials have initialisers of their own and are built before this body,
    // which registers both.
    TrialLadderScreen() : _screens(_context.Container()) {
        Assets& assets = PerGame<Assets>();
        DiContainer& container = _screens.Container();
        container.RegisterFromInstance<trials::ITrialsService>(_trials);
        container.RegisterFromInstance<TrialLadderDescription>(
            std::make_shared<TrialLadderDescription>(*assets.Load<TrialLadderConfig>("config/TrialLadderConfig"),
                                                     *assets.Load<UISpritesConfig>("config/UISpritesConfig")));
        container.RegisterFromInstance<UITransition>(_transition);
        MysteryBoxCollection boxes;
        // The prizes that the fixed draws stand for, so that each box grants something.
        boxes.MysteryBoxes.push_back(
            {.DataTag = DataTags::ShopProducts::MysteryBox_RiderToken, .Rewards = {{Currencies::Coin, 100, 100, 100}}});
        boxes.MysteryBoxes.push_back(
            {.DataTag = DataTags::ShopProducts::MysteryBox_BoardToken, .Rewards = {{Currencies::Key, 7, 7, 100}}});
        container.RegisterFromInstance<MysteryBoxCollection>(boxes);
        container.Register<economy::IMysteryBoxProvider>().To<economy::MysteryBoxProvider>().AsSingle();
        container.RegisterFromInstance<economy::IMysteryBoxRewardProvider>(std::make_shared<FixedBoxes>());
        container.Register<RewardSequence>().To<RewardSequence>().AsSingle();
        // Comes after the registrations and before a test shows a screen, so the views are given a
        // context that is already filled.
        UIViews::SetContext(_screens);

        _trials->Trial.Id = "trial-1";
        // Step i asks for i * 100 points and pays 10 * i coins. Rungs are counted from 0, so index
        // 3 is step-4, reached at 400.
        for (int i = 1; i <= 10; ++i) {
            _trials->Trial.LadderSteps.push_back({.LadderStepId = fmt::format("step-{}", i),
                                                  .Score = i * 100,
                                                  .ScoreText = std::to_string(i * 100),
                                                  .Rewards = {{Currencies::Coin, 10 * i}}});
        }
    }

    // Sets the progress first, because the screen compares the two values as it opens: a previous
    // value below the progress starts a climb, equal values do not. An id other than trial-1 opens
    // the screen on a trial that the service does not hold.
    Ref<ScreenTrialLadder> Show(int previous, int progress, std::string id = "trial-1") {
        _trials->Trial.PreviousProgress = previous;
        _trials->Trial.Progress = progress;
        auto context = std::make_shared<ScreenTrialLadder::Context>();
        context->TrialId = std::move(id);
        context->Name = "Stomp";
        _menu.Show(ScreenTrialLadder::Tag, std::move(context));
        Frames(3);
        return _ui->FirstComponentOrThrow<UIScreenInstance<ScreenTrialLadder>>().Screen;
    }

    void Hide() {
        _menu.Hide(ScreenTrialLadder::Tag);
        Frames(3);
    }

    // The starting balance is not set by this fixture, so tests compare the count before a claim
    // with the count after it.
    [[nodiscard]] int Coins() const { return Profile().ShopProfile().GetOrAddCurrency(Currencies::Coin).Count; }
    [[nodiscard]] int Keys() const { return Profile().ShopProfile().GetOrAddCurrency(Currencies::Key).Count; }

    Context _screens;
    std::shared_ptr<UITransition> _transition =
        std::make_shared<UITransition>(Log::Null, Views::Transition, UIScreenReference{"ui/screens/Transition"});
    std::shared_ptr<OneTrial> _trials = std::make_shared<OneTrial>();
};

TEST_F(TrialLadderScreen, TheClimbOpensTheStepsPassedInOrderOnceAndReopeningShowsNoClimb) {
    // From 150 to 420 the climb passes 200, 300 and 400, which are indices 1, 2 and 3. Index 0, at
    // 100, was reached before.
    const Ref<ScreenTrialLadder> screen = Show(150, 420);
    ScreenTrialLadderPresenter& presenter = screen->Presenter();
    ASSERT_EQ(presenter.Rungs().size(), 10u);
    EXPECT_TRUE(presenter.IsClimbing());
    EXPECT_EQ(_trials->Trial.PreviousProgress, 420) << "the climb is credited as it starts";
    EXPECT_EQ(presenter.RungStates()[1], RewardState::Locked);

    std::vector<std::size_t> opened;
    // The limit of 600 frames turns a climb that does not end into a failed check below instead of
    // a test that hangs.
    for (int frame = 0; frame < 600 && presenter.IsClimbing(); ++frame) {
        // A copy, since the presenter's own states change during the frame. Comparing frame by
        // frame records the order of opening, and a rung that changed twice would be listed twice.
        const std::vector<RewardState> before(presenter.RungStates().begin(), presenter.RungStates().end());
        Frames();
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i] != presenter.RungStates()[i]) {
                opened.push_back(i);
            }
        }
    }
    EXPECT_FALSE(presenter.IsClimbing());
    EXPECT_THAT(opened, testing::ElementsAre(1, 2, 3));
    EXPECT_THAT(Texts(), testing::Contains("420"));

    Hide();
    // Shown again with nothing left to climb. The presenter reference from the first showing is
    // used on, so this also checks that no state of the old climb remains.
    Show(420, 420);
    EXPECT_FALSE(presenter.IsClimbing());
    EXPECT_EQ(presenter.RungStates()[3], RewardState::Available);
    EXPECT_EQ(presenter.RungStates()[4], RewardState::Locked);
    // The single write comes from the first showing. Reopening credits nothing.
    EXPECT_EQ(_trials->ProgressWrites, 1);
}

TEST_F(TrialLadderScreen, HidingTheScreenMidClimbStopsIt) {
    const Ref<ScreenTrialLadder> screen = Show(0, 1000);
    // Long enough to be under way and too short to finish ten steps. The next line stops the test
    // if that no longer holds, as hiding would then prove nothing.
    Frames(40);
    ASSERT_TRUE(screen->Presenter().IsClimbing());
    Hide();
    Show(1000, 1000);
    EXPECT_FALSE(screen->Presenter().IsClimbing());
    EXPECT_EQ(screen->Presenter().RungStates()[9], RewardState::Available);
}

TEST_F(TrialLadderScreen, TheClimbWaitsWhileTheScreenIsWiped) {
    // Starts before the screen is shown, so the ladder opens while it is covered.
    const Task<> wipeIn = _transition->WipeInAsync();
    const Ref<ScreenTrialLadder> screen = Show(0, 1000);
    Frames(120);
    // The premise of the test: the screen is still covered after 120 frames. The climb then counts
    // as running, yet not even the first rung has opened.
    ASSERT_NE(_transition->State(), UITransition::TransitionState::Hidden);
    EXPECT_TRUE(screen->Presenter().IsClimbing());
    EXPECT_EQ(screen->Presenter().RungStates()[0], RewardState::Locked);
    // Uncovering the screen sets the climb going. The loop ends with the climb, and by then the
    // wipe must be done too.
    const Task<> wipeOut = _transition->WipeOutAsync();
    for (int frame = 0; frame < 600 && screen->Presenter().IsClimbing(); ++frame) {
        Frames();
    }
    EXPECT_TRUE(wipeOut.IsDone());
    EXPECT_FALSE(screen->Presenter().IsClimbing());
    EXPECT_EQ(screen->Presenter().RungStates()[9], RewardState::Available);
}

TEST_F(TrialLadderScreen, ATrialThatIsGoneLeavesTheLadderAsItWasAndItsButtonsInert) {
    // The progress of 500 would open five steps, but TryGetTrial finds no trial under this id, so
    // there are no rungs and nothing to credit.
    const Ref<ScreenTrialLadder> screen = Show(0, 500, "gone");
    EXPECT_TRUE(screen->Presenter().Rungs().empty());
    // Continue must cope with having no trial: the screen stays open and no progress is written.
    screen->Presenter().OnContinue();
    Frames(3);
    EXPECT_TRUE(screen->Object().ActiveInHierarchy());
    EXPECT_EQ(_trials->ProgressWrites, 0);
}

TEST_F(TrialLadderScreen, TheInfoOfALoneBoxShowsWhatTheBoxHolds) {
    // Changed before Show, since the rungs are built from the steps as the screen opens.
    _trials->Trial.LadderSteps[0].Rewards = {{Box(DataTags::ShopProducts::MysteryBox_RiderToken), 1}};
    const Ref<ScreenTrialLadder> screen = Show(0, 0);
    const Ref<TrialLadderButtonWidget> button = screen->Presenter().Rungs()[0].Button;
    EXPECT_FALSE(screen->Presenter().Rungs()[1].Button->Object().Find("Info")->ActiveSelf()) << "coins need none";
    ASSERT_TRUE(button->Object().Find("Info")->ActiveSelf());
    button->OnInfo();
    Frames(3);
    EXPECT_NE(_ui->FirstEntityWithComponent<UIScreenInstance<ScreenMysteryBoxContent>>(), NoEntity);
}

TEST_F(TrialLadderScreen, ARungClaimsOnceAndEveryRewardOfItBoxesIncludedReachesTheWallet) {
    // The claim should bring 50 coins, 100 more from the rider token box and 7 keys from the board
    // token box, so 150 coins and 7 keys.
    _trials->Trial.LadderSteps[0].Rewards = {{Currencies::Coin, 50},
                                             {Box(DataTags::ShopProducts::MysteryBox_RiderToken), 1},
                                             {Box(DataTags::ShopProducts::MysteryBox_BoardToken), 1}};
    const Ref<ScreenTrialLadder> screen = Show(500, 500);
    const Ref<TrialLadderButtonWidget> button = screen->Presenter().Rungs()[0].Button;
    const int coins = Coins();
    const int keys = Keys();
    button->OnClaim();
    Frames();
    // A second press one frame after the first. The sums and the single entry in the claimed list
    // below show that it adds nothing.
    button->OnClaim();
    Frames(3);
    EXPECT_EQ(Coins() - coins, 150) << "the coins and the first box";
    EXPECT_EQ(Keys() - keys, 7) << "the second box, which is not presented";
    EXPECT_THAT(*_trials->Trial.RewardsClaimed, testing::ElementsAre("step-1"));
    EXPECT_EQ(screen->Presenter().RungStates()[0], RewardState::Claimed);

    // The last step asks for 1000 points and the progress is 500.
    const Ref<TrialLadderButtonWidget> locked = screen->Presenter().Rungs()[9].Button;
    EXPECT_FALSE(locked->Object().GetComponent<Button>()->Interactable) << "a step out of reach";
}

TEST_F(TrialLadderScreen, AfterScrollingToARungItsPointerIsInsideTheView) {
    // Covers both ends: 0 is below the first step, and 5000 lies far past the last one at 1000.
    for (const int score : {0, 500, 1000, 5000}) {
        const Ref<ScreenTrialLadder> screen = Show(score, score);
        Frames(2);
        const Box2 view = screen->ScrollViewport()->ScreenBounds();
        const Box2 pointer =
            screen->Object().Find("Safe/Ladder/Content/Bar/Over/Pointer")->GetComponent<UIRect>()->ScreenBounds();
        EXPECT_TRUE(view.Contains(pointer.Center())) << score;
        if (score >= 100) {
            // 500 gives 5 - 1 = 4, the rung that asks for 500, and 5000 gives 50, capped to 10, so
            // index 9. Scores under 100 are kept out by the condition above, as 0 - 1 would wrap
            // round in an unsigned type.
            const std::size_t reached = std::min<std::size_t>(score / 100, 10) - 1;
            const Box2 band =
                screen->Presenter().Rungs()[reached].Background->Object().GetComponent<UIRect>()->ScreenBounds();
            EXPECT_LT(std::abs(band.Center().y - pointer.Center().y), 1) << score << ": beside the step reached";
        }
        // Closes the screen so that the next score is laid out and scrolled to by a fresh opening.
        Hide();
    }
}

} // namespace
} // namespace kestrel::ui
