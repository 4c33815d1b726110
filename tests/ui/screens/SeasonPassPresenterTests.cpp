/*
 * Drives SeasonPassPresenter against doubles for the network, the stored season and the view,
 * while rewards, riders, boards and sprites come from the fixture's container. A test puts a model
 * into Seasons, calls the presenter, then reads what reached the view, the store and the wallet.
 * The presenter works on the same doubles that the test holds, so changing the clock or the stored
 * season between two calls changes what it sees next. One test uses the real season service in
 * place of the double, to cover seasons that share a start date.
 */
#include "economy/boards/BoardService.h"
#include "economy/rewards/RewardService.h"
#include "economy/riders/RiderService.h"
#include "economy/season/SeasonPassService.h"
#include "gamedata/DataTags.h"
#include "net/connection/INetworkService.h"
#include "ui/screens/season/SeasonPassPresenter.h"
#include "ui/sprites/UISpritesProvider.h"
#include "ui/support/MenuFixture.h"

namespace kestrel::ui {
namespace {

using economy::SeasonPassModel;
using economy::SeasonRewardState;
using economy::SeasonTierRewardType;
using economy::SeasonTierState;
using testing::ElementsAre;
using testing::IsEmpty;
namespace Currencies = DataTags::Currencies;

// A fixed present, so that the remaining times below can be compared exactly.
const DateTime Now(2026, 12, 1, 12, 0, 0, DateTimeKind::Utc);

// Connection and server clock are separate switches, so a test can take away one and keep the
// other. The clock moves only when a test sets Time.
class Network final : public net::INetworkService {
public:
    bool Online = true;
    bool ServerTimeKnown = true;
    DateTime Time = Now;

    bool IsOnline() const override { return Online; }
    net::NetworkStatus NetworkStatus() const override { return net::NetworkStatus::Invalid; }
    bool HasServerTime() const override { return ServerTimeKnown; }
    // Without a known server time this returns a default date, so a caller has to ask
    // HasServerTime first.
    DateTime ServerTime() const override { return ServerTimeKnown ? Time : DateTime(); }
    Task<bool> CheckConnection(TimeSpan, CancellationToken) override { return TaskFromResult(Online); }
    Task<bool> CheckConnection(CancellationToken) override { return TaskFromResult(Online); }
};

/// The stored season; each refresh moves it on to the next season of `Upcoming`, as the service does at a season's
/// end. A write keeps the model as it was handed over.
class Seasons final : public economy::ISeasonPassService {
public:
    std::optional<SeasonPassModel> Stored;
    std::vector<SeasonPassModel> Upcoming;
    int Refreshes = 0;
    std::vector<SeasonPassModel> Writes;
    // Runs inside Update, after the model is stored, which lets a test look at other state at the
    // very moment of a write.
    std::function<void()> OnWrite;

    void RefreshSeason() override {
        ++Refreshes;
        // With nothing upcoming a refresh is still counted but leaves the stored season in place,
        // even one that has ended.
        if (!Upcoming.empty()) {
            Stored = Upcoming.front();
            Upcoming.erase(Upcoming.begin());
        }
    }
    // Returns a copy, so changes made to it reach the store only through Update.
    std::optional<SeasonPassModel> TryGetModel() const override { return Stored; }
    void Update(const SeasonPassModel& model) override {
        Stored = model;
        Writes.push_back(model);
        if (OnWrite) {
            OnWrite();
        }
    }
    void ActivatePremiumPass() override {}
    bool KeepPointsForNextSeason(int) override { return false; }
};

/// What the screen was told, in order.
class View final : public ISeasonPassView {
public:
    // Holds the calls that clear, build and focus the tiers; titles, timers, progress and rewards
    // are kept in the fields below instead. It is not emptied by Clear, so it grows over a whole
    // test.
    std::vector<std::string> Calls;
    // In order of creation, which is not the order of tier indices: the presenter builds from the
    // highest down, so entry 0 is the last tier.
    std::vector<SeasonTierWidget::Context> Tiers;
    std::vector<SeasonTierWidget::Context> Updates;
    std::optional<SeasonPassProgressBarWidget::Context> Progress;
    std::optional<TimeSpan> Timer; ///< Empty while offline.
    // Kept apart from Timer, whose old value survives HideTimer. SetTimer and SetOffline both make
    // the timer visible again.
    bool TimerHidden = false;
    std::vector<std::vector<economy::ClaimResult>> Presented;
    std::string Title;
    int Closes = 0;

    void SetTitle(std::string_view title) override { Title = title; }
    void ShowPremiumDecoration() override {}
    void SetTimer(TimeSpan remaining) override {
        Timer = remaining;
        TimerHidden = false;
    }
    void SetOffline() override {
        Timer.reset();
        TimerHidden = false;
    }
    void HideTimer() override { TimerHidden = true; }
    void CreateLastTierWidget(const SeasonTierWidget::Context& context) override {
        Calls.push_back("last " + std::to_string(context.TierIndex));
        Tiers.push_back(context);
    }
    void CreateTierWidget(const SeasonTierWidget::Context& context) override {
        Calls.push_back("tier " + std::to_string(context.TierIndex));
        Tiers.push_back(context);
    }
    void UpdateSeasonTierWidget(const SeasonTierWidget::Context& context) override { Updates.push_back(context); }
    void SetProgress(const SeasonPassProgressBarWidget::Context& context) override { Progress = context; }
    void Clear() override {
        Calls.push_back("clear");
        Tiers.clear();
    }
    void Focus(int tierIndex) override { Calls.push_back("focus " + std::to_string(tierIndex)); }
    void PresentRewards(std::vector<economy::ClaimResult> results) override { Presented.push_back(std::move(results)); }
    void Close() override { ++Closes; }
};

/// Tiers of 100 coins (free) and 2 keys (premium), the first `reached` of them reached.
SeasonPassModel Season(std::string id, DateTime end, int tiers, int reached) {
    SeasonPassModel model{.Id = id, .Title = "seasons.first_tracks.title", .EndDate = end, .HasPremiumPass = true};
    for (int i = 0; i < tiers; ++i) {
        // With 3 tiers and 2 reached, tiers 0 and 1 are available and tier 2 is locked.
        const SeasonRewardState state = i < reached ? SeasonRewardState::Available : SeasonRewardState::Locked;
        // The premium reward comes first in a tier and the free one second. Their ids contain the
        // season's id and the tier's index, so they differ within a season.
        model.Tiers.push_back({{{Currencies::Key, 2}, id + "-premium-" + std::to_string(i), state},
                               {{Currencies::Coin, 100}, id + "-free-" + std::to_string(i), state}});
    }
    // The current tier is the last one reached: 2 reached gives index 1. With none reached the
    // index stays at 0 instead of -1.
    model.CurrentTierIndex = std::max(reached - 1, 0);
    model.TierRelativePoints = 40;
    model.NextTierRequiredPoints = 150;
    return model;
}

class SeasonPassPresenterTest : public Menus {
protected:
    template <class T>
    T& Get() {
        return _context.Container().Get<T>();
    }
    // Reads the count from the profile, adding the currency if the profile lacks it, so a test can
    // take a reading before anything was granted.
    int Wallet(DataTag currency) { return Profile().ShopProfile().GetOrAddCurrency(currency).Count; }

    Network _network;
    Seasons _seasons;
    View _view;
    // Declared after the doubles because members are built in order of declaration and the
    // presenter is handed all three.
    SeasonPassPresenter _presenter{_view,
                                   _seasons,
                                   Get<IUISpritesProvider>(),
                                   Get<economy::IRewardService>(),
                                   _network,
                                   Get<economy::IRiderService>(),
                                   Get<economy::IBoardService>()};
};

TEST_F(SeasonPassPresenterTest, TiersAreBuiltFromTheHighestDownWithItApart) {
    _seasons.Stored = Season("a", Now.AddDays(3), 3, 2);
    _presenter.Present();
    EXPECT_EQ(_view.Title, "First Tracks");
    // Tier 2 goes through the call for the last tier, the others follow downwards, and the focus
    // comes once all the widgets exist.
    EXPECT_THAT(_view.Calls, ElementsAre("clear", "last 2", "tier 1", "tier 0", "focus 0"));
    ASSERT_EQ(_view.Tiers.size(), 3u);
    // Entry 0 is tier 2, entry 1 is tier 1 and entry 2 is tier 0, so the states read from the top
    // tier down.
    EXPECT_EQ(_view.Tiers[0].State, SeasonTierState::Locked);
    EXPECT_EQ(_view.Tiers[1].State, SeasonTierState::Current);
    EXPECT_EQ(_view.Tiers[2].State, SeasonTierState::Unlocked);
    const SeasonRewardWidgetContext& free = _view.Tiers[2].freeRewardContext;
    EXPECT_EQ(free.Title, "100");
    EXPECT_EQ(free.RewardTypeDataTag, Currencies::Coin);
    EXPECT_EQ(free.Type, SeasonTierRewardType::Free);
    EXPECT_EQ(_view.Tiers[2].premiumRewardContext.Type, SeasonTierRewardType::Premium);
    EXPECT_TRUE(free.Sprite);
    EXPECT_EQ(_view.Progress->Text, "40 / 150");
    // The current index is 1, which people count as tier 2, so the next one is labelled 3.
    EXPECT_EQ(_view.Progress->TierLabel, "3") << "the screen's bar leads to the next tier";
    EXPECT_EQ(_view.Timer, TimeSpan::FromDays(3));

    // One tier: the highest is the only one, and the bar is full.
    _seasons.Stored = Season("b", Now.AddDays(3), 1, 1);
    _presenter.Refresh();
    // The calls of the first Present are still in the list, so only the last three belong to this
    // refresh.
    EXPECT_THAT(std::vector(_view.Calls.end() - 3, _view.Calls.end()), ElementsAre("clear", "last 0", "focus 0"));
    // The only tier is already reached, so the bar ignores the model's 40 of 150 points and shows
    // full.
    EXPECT_FLOAT_EQ(_view.Progress->ProgressNormalized, 1);
    EXPECT_EQ(_view.Progress->Text, "COMPLETE");
    EXPECT_EQ(_view.Progress->TierLabel, R"(<sprite name="score">)");

    // The last season never ends, and counts down to nothing.
    _seasons.Stored = Season("c", DateTime::MaxValue(), 3, 1);
    _presenter.Refresh();
    EXPECT_TRUE(_view.TimerHidden);
    // Going back to a season with an end date must bring the hidden timer back.
    _seasons.Stored = Season("d", Now.AddDays(3), 3, 1);
    _presenter.Refresh();
    EXPECT_FALSE(_view.TimerHidden);
}

TEST_F(SeasonPassPresenterTest, ARewardIsGrantedBeforeTheOneWriteThatRecordsItAndOnlyOnce) {
    _seasons.Stored = Season("a", Now.AddDays(3), 3, 2);
    _presenter.Present();
    // Taken as a baseline, since the fixture's wallet need not start empty.
    const int coins = Wallet(Currencies::Coin);
    std::vector<int> walletAtWrite;
    // Records the wallet at each write. One entry that already includes the 100 coins proves both
    // the number of writes and their order: the grant precedes the record.
    _seasons.OnWrite = [&] { walletAtWrite.push_back(Wallet(Currencies::Coin)); };

    EXPECT_TRUE(_presenter.ClaimRewardOnTierIndex(1, SeasonTierRewardType::Free));
    EXPECT_EQ(Wallet(Currencies::Coin), coins + 100);
    EXPECT_THAT(walletAtWrite, ElementsAre(coins + 100)) << "one write, with the coins already in the wallet";
    EXPECT_TRUE(_seasons.Stored->Tiers[1].FreeReward.IsClaimed());
    // Claiming one track of a tier leaves the other track claimable.
    EXPECT_FALSE(_seasons.Stored->Tiers[1].PremiumReward.IsClaimed());
    ASSERT_EQ(_view.Presented.size(), 1u);
    ASSERT_EQ(_view.Presented[0].size(), 1u);
    EXPECT_EQ(_view.Presented[0][0].ClaimType, Currencies::Coin);
    ASSERT_EQ(_view.Updates.size(), 1u);
    EXPECT_EQ(_view.Updates[0].freeRewardContext.State, SeasonRewardState::Claimed);

    // The premium track pays as the free one does.
    const int keys = Wallet(Currencies::Key);
    EXPECT_TRUE(_presenter.ClaimRewardOnTierIndex(1, SeasonTierRewardType::Premium));
    EXPECT_EQ(Wallet(Currencies::Key), keys + 2);

    // The stored season is read afresh, so a stale screen cannot claim twice.
    EXPECT_FALSE(_presenter.ClaimRewardOnTierIndex(1, SeasonTierRewardType::Free));
    EXPECT_EQ(Wallet(Currencies::Coin), coins + 100);
    // One write for the free claim and one for the premium claim; the refused third adds none.
    EXPECT_EQ(_seasons.Writes.size(), 2u);
    EXPECT_EQ(_view.Presented.size(), 2u);
}

TEST_F(SeasonPassPresenterTest, AClaimWithNothingToClaimGrantsAndWritesNothing) {
    _seasons.Stored = Season("a", Now.AddDays(3), 3, 2);
    _presenter.Present();
    const int coins = Wallet(Currencies::Coin);
    const struct {
        int index;
        std::string_view why;
    } cases[] = {{2, "a tier not reached"}, {3, "beyond the tiers"}, {-1, "below the tiers"}};
    for (const auto& [index, why] : cases) {
        EXPECT_FALSE(_presenter.ClaimRewardOnTierIndex(index, SeasonTierRewardType::Free)) << why;
    }
    // The screen still shows its tiers, but the claim depends on the stored season, which is gone.
    _seasons.Stored.reset();
    EXPECT_FALSE(_presenter.ClaimRewardOnTierIndex(0, SeasonTierRewardType::Free)) << "no season";
    EXPECT_THAT(_seasons.Writes, IsEmpty());
    EXPECT_THAT(_view.Presented, IsEmpty());
    EXPECT_EQ(Wallet(Currencies::Coin), coins);
}

TEST_F(SeasonPassPresenterTest, ASeasonThatHasEndedMovesOnOnceAndAnEndStillPastStandsAtZero) {
    // Two seasons with one start date: the one that follows has ended as well.
    _seasons.Stored = Season("a", Now.AddDays(-2), 3, 1);
    _seasons.Upcoming = {Season("b", Now.AddDays(-2), 3, 1)};
    _presenter.Present();
    // The first refresh moves from a to b. As b has ended too, a second follows, finds nothing
    // upcoming and leaves b in place, and there the presenter stops.
    EXPECT_EQ(_seasons.Refreshes, 2);
    EXPECT_EQ(_presenter.Model()->Id, "b");
    // The end lies two days back, yet the time shown is zero and not negative.
    EXPECT_EQ(_view.Timer, TimeSpan::Zero());
    _presenter.RefreshTimer();
    _presenter.RefreshTimer();
    EXPECT_EQ(_seasons.Refreshes, 2) << "the timer's events do not refresh the same ended season again";
    EXPECT_EQ(_view.Timer, TimeSpan::Zero());

    // A season that ends while the screen is open gives way to the next at the timer's next event.
    _seasons.Stored = Season("c", Now.AddDays(1), 3, 1);
    _seasons.Upcoming.clear();
    _presenter.Refresh();
    // Queued only after c is on the screen, so that the timer's event below is what brings d in.
    _seasons.Upcoming = {Season("d", Now.AddDays(30), 4, 1)};
    // One second past the end of c. For d, 30 days less 1 day and 1 second leaves the 29 days less
    // 1 second expected below.
    _network.Time = Now.AddDays(1).AddSeconds(1);
    _presenter.RefreshTimer();
    EXPECT_EQ(_presenter.Model()->Id, "d");
    // The new season has four tiers instead of three, so this count shows that the widgets were
    // rebuilt along with the timer.
    EXPECT_EQ(_view.Tiers.size(), 4u);
    EXPECT_EQ(_view.Timer, TimeSpan::FromDays(29) - TimeSpan::FromSeconds(1));
    EXPECT_EQ(_view.Closes, 0);
}

TEST_F(SeasonPassPresenterTest, TwoSeasonsWithOneStartDateDoNotLoop) {
    // The two share one id, so the season service keeps the first, which ends as it begins: before now.
    const gamedata::SeasonTierGameData tier{100, {"free", {Currencies::Coin, 100}}, {"premium", {Currencies::Key, 1}}};
    const auto season = [&](const char* key, const char* start) {
        return gamedata::SeasonGameData{key, start, std::vector{tier, tier}};
    };
    economy::SeasonPassDataProvider data(
        Get<profile::IProfileService>(),
        {{season("first_tracks", "01-01-2024 10:00:00"), season("harbor_lights", "01-06-2026 10:00:00"),
          season("autumn_express", "01-06-2026 10:00:00")}});
    // The real service stands in for the double here, so its own choice between seasons of one
    // start date is what the presenter meets.
    economy::SeasonPassService seasons(data, _network);
    // The season is selected by its start time in ticks, written as text. The date is the first of
    // June, which matches "01-06-2026" above read with the day first.
    data.ResetSeason(std::to_string(DateTime(2026, 6, 1, 10, 0, 0).Ticks()));
    SeasonPassPresenter presenter{_view,
                                  seasons,
                                  Get<IUISpritesProvider>(),
                                  Get<economy::IRewardService>(),
                                  _network,
                                  Get<economy::IRiderService>(),
                                  Get<economy::IBoardService>()};
    presenter.Present();
    presenter.RefreshTimer();
    // Of the two seasons with that start, the earlier in the list is shown. Its end is before the
    // fixed present in December, so the timer stands at zero and the screen stays open.
    EXPECT_EQ(_view.Title, "Harbor Lights");
    EXPECT_EQ(_view.Timer, TimeSpan::Zero());
    EXPECT_EQ(_view.Closes, 0);
}

TEST_F(SeasonPassPresenterTest, WithoutTheServersClockTheCountdownIsOffline) {
    // Both conditions are needed for a countdown: a known server time does not help while offline,
    // nor does a connection without the server's time.
    const struct {
        bool online, serverTime;
    } cases[] = {{false, false}, {false, true}, {true, false}};
    _seasons.Stored = Season("a", Now.AddDays(3), 3, 1);
    for (const auto& [online, serverTime] : cases) {
        _network.Online = online;
        _network.ServerTimeKnown = serverTime;
        // Filled beforehand, so an empty timer afterwards must come from this round's Present and
        // not from an earlier one.
        _view.Timer = TimeSpan::FromDays(9);
        _presenter.Present();
        EXPECT_FALSE(_view.Timer) << online << serverTime;
        EXPECT_EQ(_view.Tiers.size(), 3u) << "the tiers stay";
    }
    // One refresh for each of the three Present calls: without a usable clock the season is not
    // taken as ended, so no second refresh follows.
    EXPECT_EQ(_seasons.Refreshes, 3);
}

TEST_F(SeasonPassPresenterTest, WithoutASeasonTheScreenCloses) {
    // Nothing is stored or upcoming, so the refresh cannot produce a season. The view is closed
    // once, without being cleared or given any tiers.
    _presenter.Present();
    EXPECT_EQ(_view.Closes, 1);
    EXPECT_THAT(_view.Calls, IsEmpty());
}

} // namespace
} // namespace kestrel::ui
