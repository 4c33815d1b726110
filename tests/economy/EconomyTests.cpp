/*
 * Checks claims, upgrades, mystery boxes, texts, unlock levels, the season pass and refused
 * grants, mostly against a booted game. The fixture writes a save, brings the game to its home
 * screen and fetches services from the game's own container, so what one call grants shows in the
 * player profile that the next one reads. Season changes are tested apart from it, with an
 * in-memory data provider and a clock that each case sets, and the check on what can be granted
 * needs just a small box collection.
 */
#include "core/container/DiContainer.h"
#include "economy/boards/BoardService.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/currencies/IPlayerProgressionDataController.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "economy/rewards/RewardService.h"
#include "economy/riders/RiderService.h"
#include "economy/season/SeasonPassService.h"
#include "economy/unlocks/UnlockService.h"
#include "economy/upgrades/UpgradeService.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "profile/timers/ServerStamps.h"
#include "support/TestRuntime.h"
#include "ui/localization/LocalizationHelper.h"

#include <gmock/gmock.h>

namespace kestrel::economy {
namespace {

namespace Tag = DataTags::Currencies;

/// The economy as the running game has it, over the real game data.
struct Economy : testing::Test {
    // Declared before Game because members are destroyed in reverse order: the save folder has to
    // outlive the game that runs on it.
    SaveFolder Saves;
    // Optional, so that the game can be started in SetUp, after the consent has been written to
    // the folder.
    std::optional<Play> Game;

    void SetUp() override {
        Saves.WriteConsent();
        Game.emplace(Play::Online(Saves)).ReachHome();
    }
    // A logged error fails a test of this fixture even when its own expectations hold, so a test
    // that provokes errors on purpose cannot use it.
    void TearDown() override { EXPECT_THAT(Game->Errors(), testing::IsEmpty()); }

    template <class Service>
    Service& Get() {
        return Game->Game().Entry().Container().Get<Service>();
    }
    profile::PlayerProfile& Player() { return Get<profile::PlayerProfile>(); }
    int Held(DataTag currency) { return Player().ShopProfile().GetOrAddCurrency(currency).Count; }
};

} // namespace

TEST_F(Economy, ClaimsGrantByTheirCurrencyAndASecondUnlockBecomesTokens) {
    IRewardService& rewards = Get<IRewardService>();
    const DataTag rider =
        Get<IRiderService>().GetAllUnlockedRidersForMysteryBox(DataTags::ShopProducts::MysteryBox_Super).at(0);
    // The reward type joins the kind of unlock with the rider. The claim keeps this joined tag in
    // its reward and reports the bare kind, RiderUnlock, as its claim type.
    const Reward unlock{DataTag::Composite(Tag::RiderUnlock, rider), 1};
    const DataTag tokens = Currencies::GetTokenCurrencyOrDefault(rider);
    EXPECT_EQ(rewards.Claim(unlock), (ClaimResult{unlock, Tag::RiderUnlock}));
    EXPECT_TRUE(CheckAnyRidersWasntSeen(Get<IRiderService>().GetAllRiders(), Player()));
    // The rider is already owned by now, so the same reward is paid as 250 of that rider's tokens.
    // The layout then shows a current amount of 250, which means none were held before.
    const ClaimResult converted = rewards.Claim(unlock);
    EXPECT_EQ(converted, (ClaimResult{{tokens, 250}, Tag::RiderToken}));
    EXPECT_EQ(rewards.TryGetRewardLayoutData(converted).value().CurrentTokenAmount, 250);

    const Reward several[] = {{Tag::Coin, 50},
                              {Tag::XP, 100},
                              {Tag::GlobalRunBonus, 1},
                              {DataTag::Composite(Tag::DistrictUnlock, DataTags::Districts::Park), 1}};
    // Four rewards go in and three results come out: experience is left out here, and XP stays at
    // 0 below.
    EXPECT_EQ(rewards.ClaimAllInstantly(several).size(), 3u);
    EXPECT_EQ(Player().ProgressionProfile().XP(), 0);
    // A grant of 1 is added to the standing bonus of 1 and does not replace it.
    EXPECT_EQ(Player().ProgressionProfile().GlobalRunBonus(), 2);
    EXPECT_TRUE(Player().DistrictProfile().IsDistrictUnlocked(DataTags::Districts::Park));

    ClaimResult coins, keys;
    EXPECT_TRUE(rewards.TryClaimPlayerLadderReward("step", {Tag::Coin, 500}, coins));
    // The step is already recorded by the claim above, so the same id is refused although the
    // reward differs, and the keys stay at 8.
    EXPECT_FALSE(rewards.TryClaimPlayerLadderReward("step", {Tag::Key, 3}, keys));
    EXPECT_EQ(Held(Tag::Key), 8);
    CurrencyPresenter::AddUnclaimedCurrency(coins);
    // An unclaimed amount is held back from what is displayed, and the same claim counts once. The
    // wallet has 50 + 500 = 550 coins, so 550 - 500 = 50 is shown after both calls, and a single
    // removal brings back 550.
    CurrencyPresenter::AddUnclaimedCurrency(coins);
    EXPECT_EQ(CurrencyPresenter::ReadCurrency(Tag::Coin, Player()), 50);
    CurrencyPresenter::RemoveUnclaimedCurrency(coins);
    EXPECT_EQ(CurrencyPresenter::ReadCurrency(Tag::Coin, Player()), 550);
}

TEST_F(Economy, AnUpgradeTakesItsExactPriceAndARefusedOneTakesNothing) {
    IUpgradeService& upgrades = Get<IUpgradeService>();
    for (const DataTag element : {profile::ProfileDefaults::Rider, profile::ProfileDefaults::Board}) {
        const DataTag tokens = Currencies::GetTokenCurrencyOrDefault(element);
        // Sets the wallet to exactly these amounts, tries the upgrade and checks both balances. A
        // success must leave 0 of each, which proves the exact price when the caller passes the
        // cost; a refusal must leave both as they were.
        const auto tryWith = [&](int coins, int held) {
            Player().CurrencyProfile().SetCoins(coins);
            Player().CurrencyProfile().SetOrAddCurrency(tokens, held, false);
            const bool done = element == profile::ProfileDefaults::Rider ? upgrades.TryUpgradeRider(element, {})
                                                                         : upgrades.TryUpgradeBoard(element, {});
            EXPECT_EQ(Held(Tag::Coin), done ? 0 : coins);
            EXPECT_EQ(Held(tokens), done ? 0 : held);
            return done;
        };
        // Read anew on each call, since a successful upgrade changes the state, level and costs.
        const auto layout = [&] { return upgrades.TryGetUpgradeLayoutData(element).value(); };
        for (int level = 1; layout().State != UpgradeState::Maximized; ++level) {
            const UpgradeStepLayoutData step = layout();
            // Taken before the two refused tries, so the later comparison also shows that they
            // gave no experience.
            const int xp = Player().ProgressionProfile().XP();
            ASSERT_EQ(step.CurrentLevel, level);
            // One coin short, then one token short: either shortage alone must refuse the upgrade.
            EXPECT_FALSE(tryWith(step.UpgradeCoinCost - 1, step.UpgradeTokensCost));
            EXPECT_FALSE(tryWith(step.UpgradeCoinCost, step.UpgradeTokensCost - 1));
            ASSERT_TRUE(tryWith(step.UpgradeCoinCost, step.UpgradeTokensCost));
            EXPECT_EQ(Player().ProgressionProfile().XP(), xp + step.XpBonusAmount);
        }
        // At the highest level even a wallet far above any need is refused, and tryWith checks
        // that it stays full.
        EXPECT_FALSE(tryWith(1'000'000, 1'000'000));
    }
    EXPECT_GT(Get<IBoardService>().GetSelectedBoardMultiplier(), 1);
}

TEST_F(Economy, EveryBoxPaysWhatCanBeShownUntilThereIsNothingLeftToUnlock) {
    std::set<DataTag> unlocks;
    bool fellBackOnCoins = false;
    for (const MysteryBox& box : Get<MysteryBoxCollection>().MysteryBoxes) {
        // The openings share one player across the boxes, so unlocks pile up until the boxes have
        // no rider or board left to give.
        for (int opening = 0; opening < 1500; ++opening) {
            for (const Reward& reward : Get<IMysteryBoxRewardProvider>().GetRewardsFromMysteryBox(box)) {
                // Claimed at once, so that the next draw already sees this unlock as owned.
                const ClaimResult result = Get<IRewardService>().Claim(reward);
                ASSERT_GT(reward.Value, 0);
                // Claiming an owned unlock would turn it into tokens and change the reward type.
                // Equal types therefore show that the box did not draw a duplicate.
                ASSERT_EQ(result.ClaimedReward.RewardType, reward.RewardType) << "drew something already unlocked";
                ASSERT_TRUE(reward.RewardType != Tag::Coin || reward.Value % 50 == 0);
                if (result.ClaimType == Tag::RiderUnlock || result.ClaimType == Tag::BoardUnlock) {
                    unlocks.insert(reward.RewardType);
                    EXPECT_TRUE(Get<IRewardService>().TryGetRewardLayoutData(result));
                }
                // Stays true once a coin reward of the fallback amount has been seen; later
                // rewards cannot clear it.
                fellBackOnCoins |= reward.RewardType == Tag::Coin &&
                                   reward.Value == RewardFromWeightedRewardStrategy::FallbackAmountOfCoins;
            }
        }
    }
    std::size_t boxed = 0;
    for (const UnlockType type : {UnlockType::MysteryBox, UnlockType::AdsBox}) {
        boxed += Get<IRiderService>().GetAllRidersOfUnlockType(type).size() +
                 Get<IBoardService>().GetAllBoardsOfUnlockType(type).size();
    }
    // The set holds distinct unlocks, so equal sizes mean that as many were drawn as there are
    // riders and boards of the two box types. The sizes are compared, not the members.
    EXPECT_EQ(unlocks.size(), boxed);
    EXPECT_TRUE(fellBackOnCoins);
}

TEST_F(Economy, EveryRiderBoardAndBoxHasItsTextsInEnglish) {
    std::vector<std::string> texts;
    for (const Rider& rider : Get<IRiderService>().GetAllRiders()) {
        texts.push_back(Get<IRiderService>().GetRiderName(rider.DataTag));
        texts.push_back(Get<IRiderService>().GetLocalizedUnlockedMessageForRider(rider.DataTag));
    }
    for (const BoardData& board : Get<IBoardService>().GetAllBoards()) {
        texts.push_back(Get<IBoardService>().GetBoardOrDefaultName(board.DataTag));
        texts.push_back(Get<IBoardService>().GetLocalizedUnlockedMessageForBoard(board.DataTag));
    }
    for (const MysteryBox& box : Get<MysteryBoxCollection>().MysteryBoxes) {
        texts.push_back(
            ui::Localization::GetString(ui::LocalizationHelper::MysteryBoxKeys::GetKeyFromDataTag(box.DataTag)));
    }
    // The texts are gathered first and judged together; one that is empty or starts with "Missing
    // key" counts as absent.
    EXPECT_THAT(texts, testing::Each(testing::Not(testing::AnyOf("", testing::StartsWith("Missing key")))));
}

TEST_F(Economy, FeaturesOpenAtTheLevelThatThePlayerSees) {
    const DataTag shop = DataTags::UnlockEntries::Shop;
    // The text shows the level counted from one, while the profile counts from zero. If it reads
    // 5, a stored level of 3 keeps the shop closed and 4 opens it. The text has to be a plain
    // number, or std::stoi throws.
    const int level = std::stoi(UnlocksCollectionHelper::GetUnlockText(shop, Get<UnlocksCollectionConfig>()));
    Player().ProgressionProfile().SetLevel(level - 2);
    EXPECT_FALSE(Get<IUnlockService>().IsUnlocked(shop));
    Player().ProgressionProfile().SetLevel(level - 1);
    EXPECT_TRUE(Get<IUnlockService>().IsUnlocked(shop));
    EXPECT_FALSE(Get<IUnlockService>().IsUnlocked(7));
}

TEST_F(Economy, SeasonPointsOpenTiersAndAreSavedAtOnce) {
    ISeasonPassService& seasons = Get<ISeasonPassService>();
    // Brings in the current season first; without a model, the value() call below would throw.
    seasons.RefreshSeason();
    const int firstTier = seasons.TryGetModel().value().NextTierRequiredPoints;
    EXPECT_FALSE(seasons.KeepPointsForNextSeason(5)) << "a known season takes its points itself";
    // One point more than the first tier needs, so the tier index moves to 1 and a single point is
    // left over within the next tier.
    Get<IPlayerProgressionDataController>().AddSeasonPointsWithInterpolationFromPosition(firstTier + 1, {});
    SeasonPassModel model = seasons.TryGetModel().value();
    EXPECT_EQ(model.CurrentTierIndex, 1);
    EXPECT_EQ(model.TierRelativePoints, 1);
    EXPECT_EQ(model.Tiers.at(2).FreeReward.State, SeasonRewardState::Locked);

    // The model is a copy, so these claims and the points reach the service only through Update
    // below.
    model.Tiers[0].SetRewardAsClaimed(SeasonTierRewardType::Free);
    model.Tiers[0].SetRewardAsClaimed(SeasonTierRewardType::Premium);
    model.AccumulatedPoints = 10'000'000;
    seasons.Update(model);
    seasons.RefreshSeason();
    EXPECT_TRUE(seasons.TryGetModel()->IsMaximized());
    // Both rewards of tier 0 are claimed, so the focus moves on to tier 1 although the points
    // cover the whole pass.
    EXPECT_EQ(seasons.TryGetModel()->GetFocusTierIndex(), 1);
    // Read from the saved profile, not from memory. The premium id comes first although the free
    // reward was claimed first.
    EXPECT_THAT(*Saves.ReadProfile().SeasonPass.ClaimedRewards,
                testing::ElementsAre(model.Tiers[0].PremiumReward.Id, model.Tiers[0].FreeReward.Id));

    // The stored id is no longer a known season, so the refresh replaces it with the current one,
    // starting from 0 points.
    Get<ISeasonPassDataProvider>().ResetSeason("a season that is over");
    seasons.RefreshSeason();
    EXPECT_EQ(seasons.TryGetModel().value().AccumulatedPoints, 0);
}

namespace {

/// Seasons beginning on the first of April and of October 2027.
struct SeasonsOf2027 final : ISeasonPassDataProvider {
    // Kept in ascending order of start, because the search for the current season takes the last
    // entry that has begun.
    const std::vector<std::pair<std::string, DateTime>> Seasons{
        {"spring", DateTime(2027, 4, 1, 10, 0, 0, DateTimeKind::Utc)},
        {"autumn", DateTime(2027, 10, 1, 10, 0, 0, DateTimeKind::Utc)}};
    std::optional<SeasonPassModel> Stored;

    std::optional<std::string> TryGetCurrentSeasonId(DateTime serverTime) const override {
        std::optional<std::string> current;
        for (const auto& [id, start] : Seasons) {
            // Strictly before: at the exact second of its start a season does not count as begun.
            // Ahead of the first start there is no current season at all.
            if (start < serverTime) {
                current = id;
            }
        }
        return current;
    }
    std::optional<DateTime> TryGetSeasonStart(const std::string& id) const override {
        const auto season = std::ranges::find(Seasons, id, &std::pair<std::string, DateTime>::first);
        return season == Seasons.end() ? std::nullopt : std::optional(season->second);
    }
    std::optional<SeasonPassModel> TryGetStoredSeason() const override { return Stored; }
    bool StoredPremiumPass() const override { return true; }
    void Update(const SeasonPassModel& model) override { Stored = model; }
    // The new model carries nothing but its id, so points and claims of the season before are
    // dropped.
    void ResetSeason(const std::string& id) override { Stored = SeasonPassModel{.Id = id}; }
    bool KeepPointsForNextSeason(int) override { return false; }
};

// A network whose connection and time are set by the test. It reports a server time even when
// offline, so the service has to look at Online to decide whether that time may end a season.
struct SeasonClock final : net::INetworkService {
    bool Online = true;
    DateTime Now;

    bool IsOnline() const override { return Online; }
    net::NetworkStatus NetworkStatus() const override { return net::NetworkStatus::Invalid; }
    bool HasServerTime() const override { return true; }
    DateTime ServerTime() const override { return Now; }
    Task<bool> CheckConnection(TimeSpan, CancellationToken) override { return TaskFromResult(Online); }
    Task<bool> CheckConnection(CancellationToken) override { return TaskFromResult(Online); }
};

} // namespace

TEST(SeasonPass, OnlyTheServersTimeEndsASeasonAndNeverForAnEarlierOne) {
    // Summer lies after the April start and before the October one, so spring is current then; in
    // winter autumn is.
    const DateTime summer(2027, 7, 1, 12, 0, 0, DateTimeKind::Utc), winter(2027, 12, 1, 12, 0, 0, DateTimeKind::Utc);
    const struct {
        std::optional<std::string> stored;
        DateTime now;
        bool online;
        std::string expected;
        int points; ///< Those of the season that is stored after.
        bool repaired;
    } cases[] = {
        {"spring", winter, true, "autumn", 0, false},   // a later season has begun
        {"spring", summer, true, "spring", 700, false}, // the same season
        // Stored at a time that was wrong ahead, or read at one wrong behind: it waits for the season after it.
        {"autumn", summer, true, "autumn", 700, true},
        {"autumn", summer, false, "autumn", 700, false},
        // Offline there is only the device's clock, which may stand ahead.
        {"spring", winter, false, "spring", 700, false},
        {std::nullopt, winter, false, "autumn", 0, false},
        {"a season the data no longer holds", summer, true, "spring", 0, false},
    };
    for (const auto& [stored, now, online, expected, points, repaired] : cases) {
        const std::string name = stored.value_or("none") + (online ? " online at " : " offline at ") + now.ToString();
        TestRuntime game;
        SeasonsOf2027 seasons;
        if (stored) {
            // The 700 points tell a kept season from a fresh one, which has 0.
            seasons.Stored = SeasonPassModel{.Id = *stored, .AccumulatedPoints = 700};
        }
        SeasonClock clock;
        clock.Online = online;
        clock.Now = now;
        SeasonPassService service(seasons, clock);
        service.RefreshSeason();
        // The second refresh must change nothing more: points stay, and a repair is still told
        // once.
        service.RefreshSeason();
        // An assertion, because the lines below dereference the stored season.
        ASSERT_TRUE(seasons.Stored) << name;
        EXPECT_EQ(seasons.Stored->Id, expected) << name;
        EXPECT_EQ(seasons.Stored->AccumulatedPoints, points) << name;
        // The runtime is stepped on by the quiet time before the lines are counted, so that a
        // report which waits for it has come out.
        game.Step(2, profile::StampRepairs::QuietSeconds);
        const auto told = std::ranges::count_if(game.Lines(), [](const std::string& line) {
            return line.find("the season pass holds the season that begins at 10/01/2027 10:00:00") != line.npos;
        });
        EXPECT_EQ(told, repaired ? 1 : 0) << name;
    }
}

// Stands outside the Economy fixture, whose TearDown accepts no logged errors, while each refusal
// here logs one.
TEST(Grants, ANegativeAmountNeverReachesTheWalletWhateverPaysIt) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Wallet = {{{Tag::Coin, 60000}, {Tag::Key, 5}}}; });
    Play game(saves);
    game.ReachHome();
    DiContainer& container = game.Game().Entry().Container();
    IRewardService& rewards = container.Get<IRewardService>();
    const Reward coins{Tag::Coin, -97650};
    const Reward keys[] = {coins, {Tag::Key, -3}};
    // Gifts, season tiers and shop products claim one reward, boxes and trials a list, ladders a step.
    EXPECT_EQ(rewards.Claim(coins).ClaimType, DataTag::None);
    EXPECT_THAT(rewards.ClaimAllInstantly(keys), testing::IsEmpty());
    ClaimResult step;
    EXPECT_FALSE(rewards.TryClaimPlayerLadderReward("step", coins, step));
    // Missions pay through the counting bar.
    container.Get<IPlayerProgressionDataController>().AddCurrencyWithInterpolationFromPosition(Tag::Coin, -5, {});

    const profile::PlayerShopProfile& wallet = container.Get<profile::PlayerProfile>().ShopProfile();
    EXPECT_EQ(wallet.GetOrAddCurrency(Tag::Coin).Count, 60000);
    EXPECT_EQ(wallet.GetOrAddCurrency(Tag::Key).Count, 5);
    // A refused reward must not mark the step as claimed, or the player could no longer collect
    // it.
    EXPECT_FALSE(container.Get<profile::PlayerProfile>().ProgressionProfile().IsPlayerLadderRewardClaimed("step"));
    // One error from Claim, two from the list, one from the ladder and one from the counting bar
    // make five.
    EXPECT_THAT(game.Errors(), testing::AllOf(testing::SizeIs(5), testing::Each(testing::HasSubstr("is refused"))));
}

/// What a ladder, a trial's step or a season's tier asks before it records a claim.
TEST(Grants, AClaimIsMadeSureOfWholeBeforeItIsRecorded) {
    // The Regular box has a prize, the Ad box exists without any, and the Super box is left out,
    // which gives one box for each answer below.
    gamedata::MysteryBoxCollection collection;
    collection.MysteryBoxes = {{.DataTag = DataTags::ShopProducts::MysteryBox_Regular},
                               {.DataTag = DataTags::ShopProducts::MysteryBox_Ad}};
    collection.MysteryBoxes[0].Rewards = {{Tag::Coin, 100, 200, 50}};
    const MysteryBoxProvider boxes(collection);
    const DataTag rider = DataTags::Character::Tags[0];
    // For boxes the box tag comes first and the kind of unlock second, the reverse of the rider
    // and district unlocks below.
    const auto box = [](DataTag tag) { return DataTag::Composite(tag, Tag::MysteryBoxUnlock); };
    const struct {
        Reward Asked;
        bool Grantable;
    } cases[] = {
        {{Tag::Coin, 10}, true},
        {{Tag::GlobalRunBonus, 1}, true},
        {{DataTag::Composite(Tag::RiderUnlock, rider), 1}, true},
        {{DataTag::Composite(Tag::DistrictUnlock, DataTags::Districts::Park), 1}, true},
        {{box(DataTags::ShopProducts::MysteryBox_Regular), 1}, true},
        {{box(DataTags::ShopProducts::MysteryBox_Super), 1}, false}, // a box that the boxes lack
        {{box(DataTags::ShopProducts::MysteryBox_Ad), 1}, false},    // a box without prizes
        {{Tag::RiderToken, 5}, false},                               // nobody's tokens
        {{rider, 1}, false},
        {{Tag::XP, 100}, false}, // experience has its own service
        {{Tag::Coin, -1}, false},
    };
    for (const auto& [asked, grantable] : cases) {
        EXPECT_EQ(CanGrant(asked, boxes), grantable) << DataTags::NameOf(asked.RewardType);
    }
}

} // namespace kestrel::economy
