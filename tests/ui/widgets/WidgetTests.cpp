/*
 * Runs reward, timer, list, slider, unlock and button widgets inside a menu fixture and checks the
 * texts, flags and callbacks they produce. The fixture brings up the top screen first; a test then
 * instantiates a widget from a template under the popup view, feeds it a context or calls it, and
 * lets frames pass so that counts and animations can advance. Reward tests share the top currency
 * bar and a counter of closed rewards, and they set the wallet to the sum after the reward,
 * because the bar counts up to what the profile already holds.
 */
#include "core/container/SceneObjectContext.h"
#include "economy/currencies/PlayerProgressionDataController.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "economy/rewards/RewardConfigs.h"
#include "economy/unlocks/UnlockService.h"
#include "engine/assets/TypeRegistry.h"
#include "ui/support/MenuFixture.h"
#include "ui/widgets/RewardWidgets.h"
#include "ui/widgets/controls/ButtonWidgets.h"
#include "ui/widgets/controls/UISlider.h"
#include "ui/widgets/counts/CountDownWidget.h"
#include "ui/widgets/counts/TimerWidget.h"
#include "ui/widgets/lists/ScrollSnap.h"

namespace kestrel::ui {
namespace {

using testing::Contains;
using testing::IsSupersetOf;
using testing::Not;

constexpr DataTag Coin = DataTags::Currencies::Coin;

class Widgets : public Menus {
protected:
    // The top bar has to be up before RewardOf asks for it and before a test reads its texts,
    // hence the frames spent here.
    Widgets() {
        _menu.Show(DataTags::Screens::MainTop);
        Frames(30);
    }

    // The component is looked up on the template's root object, so T has to sit there and not on a
    // child.
    template <class T>
    Ref<T> Make(std::string_view address) {
        const auto widget =
            DIHelpers::InstantiateWithContext(_context, LoadTemplate(address), UIViews::Get(Views::Popup).Root());
        return widget->GetComponent<T>();
    }

    // The template is stored under one fixed name, so each test here makes at most one widget this
    // way. In the templates, "#" alone points at the object itself and "#Name" at its child of
    // that name.
    template <class T>
    Ref<T> MakeFrom(std::string json) {
        PerGame<Assets>().Files.Add("Widget.template.json", std::move(json));
        return Make<T>("Widget");
    }

    RewardContext RewardOf(DataTag currency, int amount) {
        const economy::CurrencyReference& pictures =
            _context.Container().Get<economy::ICurrencyConfig>().GetCurrencyConfig(currency);
        RewardContext context;
        context.LayoutData = {.RewardDataTag = currency,
                              .Amount = amount,
                              .CurrencyIcon = pictures.Icon,
                              .PortraitSprite = pictures.Icon,
                              .CurrencyMaterial = pictures.Material};
        context.ClaimResult = {{currency, amount}, currency};
        context.CurrencyBar = TopCurrencyBar();
        // The anchor comes from the bar, so CurrencyBar has to be set before this line.
        context.Anchor = context.CurrencyBar->GetAnchor(currency);
        context.OnClosedRewardAction = [this] { ++_closings; };
        return context;
    }

    // Counts the close actions of all contexts from RewardOf within one test; it keeps adding up
    // when a test shows several rewards.
    int _closings = 0;
};

// Halfway from 0 to 3 is 1.5, which gives 2, and a negative progress stays at the start. The last
// goal is 2^24 + 1, which a float cannot hold, so a blend done purely in floats would end one
// short.
TEST(Interpolators, RoundUpAndEndExactly) {
    EXPECT_EQ(BlendInteger(0, 3, 0.5f), 2);
    EXPECT_EQ(BlendInteger(5, 9, -1), 5);
    EXPECT_EQ(BlendInteger(0, 16'777'217, 1), 16'777'217);
}

TEST_F(Widgets, TheTopBarCountsUpWhatTheControllerAdds) {
    auto& controller = _context.Container().Get<economy::IPlayerProgressionDataController>();
    Levels().SetXp(80);
    controller.AddCurrencyWithInterpolationFromPosition(Coin, 500, {});
    // 80 + 40 would be 120, but the level asks for 100, so the bar has to stop at 100/100.
    controller.AddXPWithInterpolationFromPosition(40, {}, profile::XpSource::Game);
    Frames(5);
    EXPECT_THAT(Texts(), IsSupersetOf({"0", "80/100"}));
    Frames(120);
    EXPECT_THAT(Texts(), IsSupersetOf({"500", "100/100"})) << "no bar reads more than its goal";

    // The controller is told the count from before the payment, so it has to be copied before Pay
    // changes it. 500 - 120 leaves 380, read without a frame in between.
    const engine::Count before = Profile().ShopProfile().GetOrAddCurrency(Coin).Count;
    static_cast<void>(Profile().ShopProfile().Balance(Coin).Pay(120));
    controller.CurrencySpent(Coin, before);
    EXPECT_THAT(Texts(), Contains("380"));
}

TEST_F(Widgets, ARewardReachesTheBarOnlyAfterItsTap) {
    const RewardContext context = RewardOf(Coin, 250);
    Profile().CurrencyProfile().SetCoins(1250);
    // The wallet already holds the reward. Marking 250 as unclaimed makes the bar show 1250 - 250
    // = 1,000 until the tap releases the rest.
    economy::CurrencyPresenter::AddUnclaimedCurrency(context.ClaimResult);
    const auto widget = Make<RewardWidget>("ui/widgets/Reward");
    widget->ApplyContext(context);
    Frames(60);
    EXPECT_THAT(Texts(), IsSupersetOf({"1,000", "250"}));

    Tap("claimButton");
    EXPECT_EQ(_closings, 0);
    Frames(90);
    EXPECT_THAT(Texts(), Contains("1,250"));
    EXPECT_EQ(_closings, 1);
    EXPECT_FALSE(widget->Object().ActiveSelf());
}

TEST_F(Widgets, ASecondTapDuringTheCountNeitherRestartsItNorClaimsAgain) {
    Profile().CurrencyProfile().SetCoins(250);
    int taps = 0;
    RewardContext context = RewardOf(Coin, 250);
    context.OnTapAction = [&taps] { ++taps; };
    Make<RewardWidget>("ui/widgets/Reward")->ApplyContext(context);
    Frames(60);
    Tap("claimButton");
    Frames(40);
    // This tap falls into the running count. If it began the count anew, only the 40 frames below
    // would be left to finish it.
    Tap("claimButton");
    Frames(40);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(_closings, 1) << "closed when the first count was done";
}

TEST_F(Widgets, ARewardClosesEvenWhenTheWalletGrowsDuringItsCount) {
    Profile().CurrencyProfile().SetCoins(250);
    Make<RewardWidget>("ui/widgets/Reward")->ApplyContext(RewardOf(Coin, 250));
    Frames(60);
    Tap("claimButton");
    // The count was started towards 250, and the wallet now says 900. Closing must therefore not
    // hang on the bar's number matching the wallet.
    Profile().CurrencyProfile().SetCoins(900);
    Frames(90);
    EXPECT_EQ(_closings, 1);
}

TEST_F(Widgets, ARewardsAmountIsWrittenInPlainDecimalAsTheSeasonPassWritesIt) {
    const struct {
        std::string_view widget;
        DataTag currency;
        std::string_view shown, grouped;
    } cases[] = {
        {"ui/widgets/Reward", Coin, "1500", "1,500"},
        {"ui/widgets/TokenReward", DataTags::Currencies::RiderToken, "+1500", "+1,500"},
    };
    for (const auto& [widget, currency, shown, grouped] : cases) {
        RewardContext reward = RewardOf(currency, 1500);
        reward.LayoutData.CurrentTokenAmount = 1500;
        reward.LayoutData.UpgradeTokenCost = 3000;
        // With a wallet of 1500 the bar itself could read "1,500" and fail the check for the
        // grouped form.
        Profile().CurrencyProfile().SetCoins(2000); // the bar counts from 500
        Make<RewardWidget>(std::string(widget))->ApplyContext(reward);
        Frames(60);
        EXPECT_THAT(Texts(), Contains(std::string(shown))) << widget;
        EXPECT_THAT(Texts(), Not(Contains(std::string(grouped)))) << widget;
    }
}

TEST_F(Widgets, ATimerAsksForNewsEverySecondOnlyInItsLastHour) {
    const auto timer = MakeFrom<TimerWidget>(R"({"children": [{"name": "Over"}], "components": {
        "Label": {}, "TimerWidget": {"refreshTimerText": "#", "expiredHeader": "#Over"}}})");
    int refreshes = 0;
    timer->RefreshEvent.Add([&] { ++refreshes; });
    // Pairs of minutes left and refreshes expected. A timer at 0 has expired and shows its header,
    // yet goes on asking for news; at 300 minutes it stays silent for all 125 frames.
    for (const auto& [minutes, expected] : {std::pair(59, 2), {0, 2}, {300, 0}}) {
        refreshes = 0;
        timer->SetTimer(TimeSpan::FromMinutes(minutes));
        Frames(125);
        EXPECT_EQ(refreshes, expected) << minutes;
        EXPECT_EQ(timer->Object().Find("Over")->ActiveSelf(), minutes == 0);
    }
}

TEST_F(Widgets, TokenAndBonusRewardsShowTheirProgressAndClose) {
    RewardContext tokens = RewardOf(DataTags::Currencies::RiderToken, 4);
    // The progress text is not capped at the cost: 11 tokens of 10 read "11 / 10". This reward
    // closes on the tap itself, with no count to wait for.
    tokens.LayoutData.CurrentTokenAmount = 11;
    tokens.LayoutData.UpgradeTokenCost = 10;
    Make<RewardWidget>("ui/widgets/TokenReward")->ApplyContext(tokens);
    Frames(90);
    EXPECT_THAT(Texts(), IsSupersetOf({"+4", "11 / 10"}));
    Tap("claimButton");
    EXPECT_EQ(_closings, 1);

    // The profile already includes the bonus, so the widget shows 7 - 2 = 5 as the old value
    // beside 7. Unlike the token reward, it gets frames to close.
    Profile().ProgressionProfile().SetGlobalRunBonus(7);
    Make<RewardWidget>("ui/widgets/GlobalBonusReward")->ApplyContext(RewardOf(DataTags::Currencies::GlobalRunBonus, 2));
    Frames(60);
    EXPECT_THAT(Texts(), IsSupersetOf({"5", "7", "+2"}));
    Tap("claimButton");
    Frames(30);
    EXPECT_EQ(_closings, 2);
}

TEST_F(Widgets, SnappingAnEmptyListLeavesItWhereItIs) {
    const auto snap = MakeFrom<ScrollSnap>(R"({
        "components": {"UIRect": {"size": 300}, "ScrollView": {"content": "#Rows"}, "ScrollSnap": {"scrollRect": "#"}},
        "children": [{"name": "Rows", "components": {"UIRect": {"size": [300, 400], "position": [0, 7]}}}]})");
    UIRect& rows = UIRect::Of(snap->Object().Child(0));
    snap->Snap(0);
    EXPECT_EQ(rows.AnchoredPosition().y, 7);

    for (int row = 0; row < 4; ++row) {
        SceneObject::Create("Row", rows.Object());
    }
    // The same call now moves the content to 300 - 200 = 100, which is also its height of 400 less
    // the 300 of the view.
    snap->Snap(0);
    EXPECT_EQ(rows.AnchoredPosition().y, 100 * 3 - (300 - 100));
}

// Carries a UISlider as a plain member, so that a template can fill it through the "bar" entry.
// The type has to be registered before such a template is loaded.
struct Gauge : Component {
    UISlider Bar;
    KESTREL_FIELDS(Bar)
};

TEST_F(Widgets, ASliderWaitsForItsDelayAndIgnoresANewMaximumAlone) {
    PerGame<TypeRegistry>().AddAs<Gauge>("Gauge");
    const auto gauge =
        MakeFrom<Gauge>(R"({"components": {"Slider": {"value": 1}, "Gauge": {"bar": {"slider": "#", "delay": 2}}}})");
    // The first update is held back by the delay and leaves the 1 from the template; the second
    // shows 5 / 10. Going to 5 of 20 changes only the maximum, so 0.5 stays instead of 0.25. A new
    // current value then brings the new maximum along: 4 / 16.
    const struct {
        float current, max, shown;
    } updates[] = {{9, 10, 1}, {5, 10, 0.5f}, {5, 20, 0.5f}, {4, 16, 0.25f}};
    for (const auto& [current, max, shown] : updates) {
        gauge->Bar.Update(current, max, {});
        EXPECT_FLOAT_EQ(gauge->Object().GetComponent<Slider>()->Value(), shown) << current << " of " << max;
    }
}

TEST_F(Widgets, AnUnlockIsSeenOnlyWhileTheHomeScreenIsInView) {
    PerGame<Assets>().Files.Add("TwoRuns.json", R"({"type": "PlayerRunUnlockCondition", "run": 2})");
    PerGame<Assets>().Files.Add("Toggler.template.json", R"({"children": [{"name": "Padlock"}], "components": {
        "UIConditionToggler": {"unlockID": "UnlockEntries.SeasonPass", "locked": "#Padlock"}}})");
    const DataTag entry = DataTags::UnlockEntries::SeasonPass;
    const auto twoRuns = PerGame<Assets>().Load<economy::UnlockCondition>("TwoRuns");
    _context.Container().Get<economy::UnlocksCollectionConfig>().UnlockEntries = {{entry, {twoRuns}}};
    _menu.Show(DataTags::Screens::Main);
    _menu.Show(DataTags::Screens::Spinner);
    Frames(2);
    SceneObject& home = HomeScreen();
    const auto toggler = DIHelpers::InstantiateWithContext(home, LoadTemplate("Toggler"), home);
    // Two runs meet the condition while the spinner still covers the home screen, so only the
    // cover can keep the entry unseen. The spinner is shown twice, yet a single Hide has to
    // uncover the screen.
    Profile().ProgressionProfile().SetRuns(2);
    _menu.Show(DataTags::Screens::Spinner);
    Frames();
    EXPECT_FALSE(Profile().ProgressionProfile().WasUnlockSeen(entry));

    _menu.Hide(DataTags::Screens::Spinner);
    Frames();
    EXPECT_TRUE(Profile().ProgressionProfile().WasUnlockSeen(entry));
    EXPECT_FALSE(toggler->Find("Padlock")->ActiveSelf());
}

TEST_F(Widgets, TheCountdownRepeatsItsActionUntilItIsCancelled) {
    const auto countdown =
        MakeFrom<CountDownWidget>(R"({"components": {"Animator": {}, "CountDownWidget": {"animator": "#"}}})");
    // Each of these long frames counts only as the longest frame, so eleven of them leave the 3 s unspent.
    int calls = 0;
    countdown->Resume([&] {
        // Cancelling from inside the action has to work: a third call would show that the
        // repetition went on.
        if (++calls == 2) {
            countdown->Cancel();
        }
    });
    Frames(11, 1);
    EXPECT_EQ(calls, 0);
    Frames(5, 1);
    EXPECT_EQ(calls, 2);
}

TEST_F(Widgets, AnAsyncButtonIsOutOfUseUntilItsListenersEnd) {
    const auto async = MakeFrom<UIAsyncButton>(R"({"components": {"Button": {}, "UIAsyncButton": {}}})");
    const auto button = async->Object().GetComponent<Button>();
    // The listener's task stays pending until the test completes it. No frame runs in between, so
    // the button has to change at once on the click and again on completion.
    const TaskCompletionSource<> work;
    async->onClick.AddListener([&](CancellationToken) { return work.GetTask(); });
    button->Click();
    EXPECT_FALSE(button->Interactable);
    work.TrySetResult();
    EXPECT_TRUE(button->Interactable);
}

} // namespace
} // namespace kestrel::ui
