/*
 * Pins down the text in which a profile is stored and the rules by which the parts of
 * PlayerProfile change the record behind it. The document tests turn text into a record and back
 * and compare it to the letter, since saved files depend on it. The others act through a part,
 * such as the wallet or the progression, and look at the result through that part or another one,
 * because all of them work on one record. Several send the record through its text in between,
 * which stands for the next start of the game.
 */
#include "core/json/KestrelJson.h"
#include "gamedata/DataTags.h"
#include "profile/PlayerProfile.h"
#include "support/RecordingChannel.h"
#include "support/TestFolders.h"

#include <gmock/gmock.h>

#include <fstream>

namespace kestrel::profile {
namespace {

namespace Tag = DataTags::Currencies;

// A finished or unfinished run as UpdateFromRun takes it. It shares no base with the game's own
// types, so the members are found by their names and must keep them. Their order matters too,
// since one test below fills the first five by position.
struct FakeRun {
    float Time = 30;
    int Score = 900, Coins = 40, Keys = 2, XP = 70, TutorialStep = 3, BouncedTimes = 6, StompedTimes = 1,
        BoardActivatedTimes = 2;
};

} // namespace

TEST(ProfileDocument, ANewPlayerIsWrittenExactly) {
    // Names, order and defaults all count here, so a field that is added, renamed or moved has to
    // be changed here as well. The ids of the tags are put in from DataTags. A new player has one
    // board at level 1, one district that counts as seen, and five keys.
    const std::string expected =
        R"({"runs":0,"trialRuns":0,"character":0,"district":0,"districtRecentUnlock":0,"scheduler":0,"tutorialStep":0,)"
        R"("stompedTimes":0,"bouncedTimes":0,"boardActivatedTimes":0,"riderLaddersClaimed":[],)"
        R"("playerLadderClaimed":null,"trialLadderClaimed":null,"unlocksSeen":[],"riderProfiles":[],)"
        R"("boardProfiles":[{"id":)" +
        std::to_string(DataTags::Boards::Default.Id()) +
        R"(,"level":1,"isUnlocked":true,"wasSeen":false}],"districtProfiles":[{"id":)" +
        std::to_string(DataTags::Districts::Brooklyn.Id()) +
        R"(,"isUnlocked":true,"wasSeen":true}],"secretStarProfiles":[],"timers":{},"incrementalPurchases":{},)"
        R"("consent":{"dataProcessingState":"None"},"wallet":[{"dataTag":)" +
        std::to_string(Tag::Key.Id()) +
        R"(,"count":5}],"analytics":{"homeScreenShownOnce":false,"anyRewardClaimed":false,"riderDetailsSeen":false,)"
        R"("anyRiderUpgraded":false},"hasPurchasedStarterPack":false,"level":0,"xp":0,"globalScoreRunMultiplier":0,)"
        R"("additionalMissionSlotsAmount":0,"dailyMissions":{},"dailyMissionHistory":null,)"
        R"("dailyMissionLastReset":"0001-01-01T00:00:00","dailyMissionLastResetSeen":"0001-01-01T00:00:00",)"
        R"("dailyMissionResetTimeStamp":0,"mainlineMissions":{},"currentMainlineMissionSetIndex":0,)"
        R"("isCurrentMainlineMissionSetClaimed":false,"selectedBoard":0,"hasRefreshedDailyMissionsWithAd":false,)"
        R"("trials":null,"introductionTrialStartDate":"0001-01-01T00:00:00","dailyAdRewards":null,)"
        R"("dailyAdRewardsRefreshAmount":0,"hasSeenDailyAdRewards":false,"seasonPassId":null,"seasonPassPoints":0,)"
        R"("seasonPassPurchased":false,"seasonPassClaimedRewards":[],)"
        R"("incompleteRun":{"time":0,"score":0,"coins":0,"keys":0,"xp":0,"level":0}})";
    EXPECT_EQ(Profile::Empty().ToText(), expected);
}

TEST(ProfileDocument, AFullOneRoundTrips) {
    // Picks values that a careless reader would lose: null lists beside null entries, a negative
    // id, timers and purchases keyed by numbers in text, and purchases whose order is not sorted.
    // The number 9007199254740993 is 2^53 + 1, which a double cannot hold, and 4294967295 fits
    // only an unsigned 32-bit field. Dates come with and without a fraction and a zone.
    const std::string full =
        R"({"runs":1,"trialRuns":2,"character":-3,"district":4,"districtRecentUnlock":5,"scheduler":6,"tutorialStep":7,)"
        R"("stompedTimes":8,"bouncedTimes":9,"boardActivatedTimes":10,)"
        R"("riderLaddersClaimed":[{"id":1,"ladderClaimedRewards":["a"]},null,{"id":2,"ladderClaimedRewards":null}],)"
        R"("playerLadderClaimed":["é"],"trialLadderClaimed":null,"unlocksSeen":[11],)"
        R"("riderProfiles":[{"id":1,"level":2,"isUnlocked":true,"wasSeen":false,"highScore":2147483647}],)"
        R"("boardProfiles":[null],"districtProfiles":null,"secretStarProfiles":[{"id":3,"isUnlocked":false,"wasSeen":true}],)"
        R"("timers":{"-7":{"identifier":-7,"serverTimerAsTicks":3155378975999999999,"cooldownAsTicks":6000000001}},)"
        R"("incrementalPurchases":{"9":2,"1":3},"consent":{"dataProcessingState":"Done"},)"
        R"("wallet":[{"dataTag":1,"count":-2}],"analytics":{"homeScreenShownOnce":true,"anyRewardClaimed":false,)"
        R"("riderDetailsSeen":true,"anyRiderUpgraded":false},"hasPurchasedStarterPack":true,"level":12,"xp":13,)"
        R"("globalScoreRunMultiplier":14,"additionalMissionSlotsAmount":15,)"
        R"("dailyMissions":{"16":{"id":16,"progress":1,"isComplete":true,"isClaimed":false}},"dailyMissionHistory":[17],)"
        R"("dailyMissionLastReset":"2021-03-04T05:06:07.2500000Z","dailyMissionLastResetSeen":"2021-03-04T05:06:07",)"
        R"("dailyMissionResetTimeStamp":9007199254740993,"mainlineMissions":null,)"
        R"("currentMainlineMissionSetIndex":4294967295,"isCurrentMainlineMissionSetClaimed":true,"selectedBoard":18,)"
        R"("hasRefreshedDailyMissionsWithAd":true,"trials":{"t":{"Id":"t","TypeTag":1,"Progress":2,"Tickets":[3],)"
        R"("TicketsUsed":null,"WatchedAds":[true,false],"RewardsClaimed":[],"WasSeen":true}},)"
        R"("introductionTrialStartDate":"9999-12-31T23:59:59.9999999",)"
        R"("dailyAdRewards":[{"RewardType":1,"RewardValue":2,"Claimed":true}],"dailyAdRewardsRefreshAmount":19,)"
        R"("hasSeenDailyAdRewards":true,"seasonPassId":"s","seasonPassPoints":20,"seasonPassPurchased":true,)"
        R"("seasonPassClaimedRewards":["r"],"incompleteRun":{"time":0.1,"score":1,"coins":2,"keys":3,"xp":4,"level":5}})";
    // The record also passes through PlayerProfile here, so taking a record over and handing it
    // out again must not fill in or tidy anything.
    EXPECT_EQ(PlayerProfile(Profile::FromText(full)).AsProfile().ToText(), full);
}

TEST(ProfileDocument, StoredProfilesReadAndWriteBackByteForByteWithTheirCountsAtTheEnds) {
    for (const char* name : {"profile.json", "profile-unfinished-run.json"}) {
        // Opened as binary, so that no line ending is translated before the comparison byte for
        // byte.
        std::ifstream file(SourceFolder() / "tests/fuzz/corpus/fuzz_profile" / name, std::ios::binary);
        const std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A file that could not be opened reads as empty text; this stops the test there with the
        // file's name.
        ASSERT_FALSE(stored.empty()) << name;
        EXPECT_EQ(Profile::FromText(stored).ToText(), stored) << name;
    }
    Profile ends = Profile::Empty();
    // Both ends of an int are written, the largest for the runs and the smallest for the
    // experience. The text must show them in full and read back the same.
    ends.Runs = std::numeric_limits<int>::max();
    ends.XP = std::numeric_limits<int>::min();
    ends.Wallet = {{{DataTags::Currencies::Coin, std::numeric_limits<int>::max()}}};
    const std::string text = ends.ToText();
    EXPECT_THAT(text,
                testing::AllOf(testing::HasSubstr(R"("runs":2147483647,)"), testing::HasSubstr(R"("xp":-2147483648,)"),
                               testing::HasSubstr(R"("count":2147483647})")));
    EXPECT_EQ(Profile::FromText(text).ToText(), text);
}

TEST(PlayerProfile, WorksOnARecordWithAbsentListsAndNullEntries) {
    // The lists named here hold a single null each, while the wallet, the timers and the consent
    // are absent altogether. The line break inside the raw string is plain white space to JSON.
    PlayerProfile profile(Profile::FromText(R"({"riderProfiles":[null],"boardProfiles":[null],"districtProfiles":[null],
                                                "secretStarProfiles":[null],"riderLaddersClaimed":[null]})"));
    // These reads must get by without an entry to look at. An absent consent reads as Queued, and
    // a rider without a record as level 1.
    EXPECT_EQ(profile.ConsentProfile().Consent().DataProcessingState, DataProcessingJobState::Queued);
    EXPECT_EQ(profile.RidersProfile().GetRiderLevel(7), 1);
    EXPECT_FALSE(profile.ProgressionProfile().HasAcquiredStar(7));
    EXPECT_FALSE(profile.ProgressionProfile().IsRiderLadderRewardClaimed(7, "a"));
    EXPECT_FALSE(profile.PlayerBoardsProfile().AnyBoardUnlockedButWasNotSeen());
    EXPECT_THAT(profile.DistrictProfile().GetUnlockedDistrictIds(), testing::IsEmpty());
    // Answering with a default must not count as a change, or merely looking at a profile would
    // cause a save.
    EXPECT_FALSE(profile.IsDirty());

    // The record has no timers to add to, so the first registration has to make the map, and the
    // timer must also be in the text that is stored.
    profile.TimersProfile().RegisterTimer({7, 1, 2});
    EXPECT_TRUE(Profile::FromText(profile.AsProfile().ToText()).Timers->contains(7));
}

TEST(PlayerProfile, ARunIsCreditedExactlyOnceHoweverItEnds) {
    // The last three numbers are what a player has at the next start. A finished run counts as a
    // run and sets the highscore, but leaves its 70 experience uncredited here. A trial run adds
    // neither a run nor a highscore. For a game that was killed nothing more is called, so the
    // snapshot alone has to supply everything, experience included.
    const struct {
        std::string_view ending;
        void (*end)(PlayerProgressionProfile&);
        int runs, highscore, xp;
    } cases[] = {
        {"finished", [](PlayerProgressionProfile& part) { part.UpdateFromRun(FakeRun(), true); }, 1, 900, 0},
        {"trial", [](PlayerProgressionProfile& part) { part.UpdateFromTrialRun(FakeRun()); }, 0, 0, 0},
        {"killed", [](PlayerProgressionProfile&) {}, 1, 900, 70},
    };
    for (const auto& [ending, end, runs, highscore, xp] : cases) {
        PlayerProfile before;
        // False means that the run is still going on: its amounts are held as a snapshot, and the
        // two keys can be read as pending.
        before.ProgressionProfile().UpdateFromRun(FakeRun(), false);
        EXPECT_EQ(before.CurrencyProfile().IncompleteRunKeys(), 2);
        end(before.ProgressionProfile());

        PlayerProfile after(Profile::FromText(before.AsProfile().ToText()));
        // Called twice on purpose: the first call uses the snapshot up, if the ending has left
        // one, and the second must find nothing.
        after.ProgressionProfile().AddIncompleteRun();
        after.ProgressionProfile().AddIncompleteRun();
        EXPECT_EQ(after.CurrencyProfile().Coins(), 40) << ending;
        // The five keys of a new player and the two of the run, in all three cases.
        EXPECT_EQ(after.CurrencyProfile().Keys(), 7) << ending;
        EXPECT_EQ(after.ProgressionProfile().Runs(), runs) << ending;
        EXPECT_EQ(after.ProgressionProfile().CurrentCharacterHighscore(), highscore) << ending;
        EXPECT_EQ(after.ProgressionProfile().XP(), xp) << ending;
    }
}

TEST(PlayerProfile, TheWalletHasTwoWritersAndRefusesOtherTags) {
    PlayerProfile profile;
    int notices = 0;
    profile.CurrencyProfile().OnCurrencyUpdatedEvent.Add([&] { ++notices; });
    // The tag 7 is neither coins nor keys. The refusal has to come before any change, so the
    // balance stays and the profile is not dirty.
    EXPECT_THROW(profile.ShopProfile().AddCurrency(7, 1), ArgumentException);
    EXPECT_EQ(profile.CurrencyProfile().Coins(), 0);
    EXPECT_FALSE(profile.IsDirty());
    // Seven keys are asked of the five a new player has, and the balance stops at 0 instead of
    // becoming -2.
    profile.ShopProfile().SpendCurrency(Tag::Key, 7);
    profile.CurrencyProfile().SetCoins(100);
    EXPECT_EQ(profile.CurrencyProfile().Keys(), 0) << "spending stops at nothing";
    // The refused credit, the spending and the setting of coins have together raised the event
    // just once.
    EXPECT_EQ(notices, 1);
}

TEST(PlayerProfile, NoCountWrapsPastItsLargestValue) {
    constexpr int Most = std::numeric_limits<int>::max();
    // Starts from the ordinary run and raises four amounts to the largest int, so that adding them
    // to anything above zero would overflow.
    struct HugeRun : FakeRun {
        HugeRun() { Score = Coins = Keys = BoardActivatedTimes = Most; }
    };
    // Lambdas without captures turn into plain function pointers, so each case can bring its own
    // change and its own way of reading the result.
    const struct {
        std::string_view name;
        void (*change)(PlayerProfile&);
        int (*read)(PlayerProfile&);
        int expected;
    } cases[] = {
        {"a ladder step of 2,147,425,147 coins on 60,000",
         [](PlayerProfile& p) {
             p.CurrencyProfile().SetCoins(60'000);
             // The true sum is 2,147,485,147, which is 1,500 more than an int holds, so the
             // balance stops at the largest value.
             p.ShopProfile().AddCurrency(Tag::Coin, 2'147'425'147);
         },
         [](PlayerProfile& p) { return p.CurrencyProfile().Coins(); }, Most},
        {"a coin gift through the wallet's face",
         [](PlayerProfile& p) {
             p.CurrencyProfile().SetCoins(Most - 5);
             p.CurrencyProfile().SetOrAddCurrency(Tag::Coin, Most, true);
         },
         [](PlayerProfile& p) { return p.CurrencyProfile().Coins(); }, Most},
        {"an unfinished run of 1,000 coins on 2,147,483,000",
         [](PlayerProfile& p) {
             p.CurrencyProfile().SetCoins(2'147'483'000);
             FakeRun run;
             run.Coins = 1'000;
             // The amount passes through the snapshot and is added only by AddIncompleteRun below.
             // The sum would be 2,147,484,000, or 353 too many.
             p.ProgressionProfile().UpdateFromRun(run, false);
             p.ProgressionProfile().AddIncompleteRun();
         },
         [](PlayerProfile& p) { return p.CurrencyProfile().Coins(); }, Most},
        {"a finished run's keys", [](PlayerProfile& p) { p.ProgressionProfile().UpdateFromRun(HugeRun(), true); },
         [](PlayerProfile& p) { return p.CurrencyProfile().Keys(); }, Most},
        {"a trial run's coins",
         [](PlayerProfile& p) {
             p.CurrencyProfile().SetCoins(10);
             p.ProgressionProfile().UpdateFromTrialRun(HugeRun());
         },
         [](PlayerProfile& p) { return p.CurrencyProfile().Coins(); }, Most},
        {"board activations",
         [](PlayerProfile& p) {
             p.ProgressionProfile().SetBoardActivatedTimes(3);
             p.ProgressionProfile().UpdateFromRun(HugeRun(), true);
         },
         [](PlayerProfile& p) { return p.ProgressionProfile().BoardActivatedTimes(); }, Most},
        {"runs",
         [](PlayerProfile& p) {
             p.ProgressionProfile().SetRuns(Most);
             // Adds a single run to a full counter, the smallest step that could wrap.
             p.ProgressionProfile().UpdateFromRun(FakeRun(), true);
         },
         [](PlayerProfile& p) { return p.ProgressionProfile().Runs(); }, Most},
        {"trial runs",
         [](PlayerProfile& p) {
             p.ProgressionProfile().SetTrialRuns(Most);
             p.ProgressionProfile().UpdateFromTrialRun(FakeRun());
         },
         [](PlayerProfile& p) { return p.ProgressionProfile().TrialRuns(); }, Most},
        {"experience",
         [](PlayerProfile& p) {
             p.ProgressionProfile().SetXp(10);
             p.ProgressionProfile().AddXp(Most, XpSource::Game);
         },
         [](PlayerProfile& p) { return p.ProgressionProfile().XP(); }, Most},
        {"the level",
         [](PlayerProfile& p) {
             p.ProgressionProfile().SetLevel(Most);
             p.ProgressionProfile().LevelUp(0);
         },
         [](PlayerProfile& p) { return p.ProgressionProfile().Level(); }, Most},
        {"a price spent beyond the balance",
         [](PlayerProfile& p) {
             p.CurrencyProfile().SetCoins(7'500);
             // The other end of the range: taking the largest int from 7,500 would leave a
             // negative balance, so it stops at 0.
             p.ShopProfile().SpendCurrency(Tag::Coin, Most);
         },
         [](PlayerProfile& p) { return p.CurrencyProfile().Coins(); }, 0},
    };
    for (const auto& [name, change, read, expected] : cases) {
        PlayerProfile profile;
        change(profile);
        EXPECT_EQ(read(profile), expected) << name;
        // Reads the value again from the stored text, to show that the capped amount also survives
        // being written and loaded.
        PlayerProfile stored(Profile::FromText(profile.AsProfile().ToText()));
        EXPECT_EQ(read(stored), expected) << name << ", as the next start reads it";
    }

    Profile record = Profile::Empty();
    // A new profile comes with one board entry, so front is there to be changed. The levels are
    // set on the record, before a PlayerProfile takes it over.
    record.BoardProfiles->front()->Level = Most;
    record.GlobalRunBonus = Most;
    PlayerProfile stored(record);
    stored.PlayerBoardsProfile().LevelUp(ProfileDefaults::Board);
    EXPECT_EQ(stored.PlayerBoardsProfile().GetBoardProfile(ProfileDefaults::Board).Level, Most);
    // Reading the bonus adds one to what is stored, so with the largest value stored the addition
    // itself has to stop.
    EXPECT_EQ(stored.ProgressionProfile().GlobalRunBonus(), Most) << "the stored bonus is one less than it reads";
}

TEST(PlayerProfile, ASnapshotIsCreditedOnlyWithinWhatARunOfItsLengthGathers) {
    // The most a run may have gathered is the rate per second times its length, plus the amount
    // allowed at any length. For 30 seconds that makes 3,050 score, 330 coins, 34 keys and 80
    // experience.
    RunLimits limits;
    limits.LongestSeconds = 1'000;
    limits.PerSecond = {.Score = 100, .Coins = 10, .Keys = 1, .XP = 2};
    limits.AnyLength = {.Score = 50, .Coins = 30, .Keys = 4, .XP = 20};
    // The first snapshot lies exactly on all four limits and is still credited; those with 35
    // keys, 3,051 score or 81 experience are one over. Where both coins and keys are too many, the
    // warning names the coins. An endless time counts as impossible, not as too long.
    const struct {
        CoreRunData snapshot;
        std::string_view warning;
    } cases[] = {
        {{.Time = 30, .Score = 3'050, .Coins = 330, .Keys = 34, .XP = 80}, ""},
        {{.Time = 30, .Score = 100, .Coins = 1'000'000'000, .Keys = 1'000'000'000},
         "coins 1000000000 in 30 s, where a run gathers at most 330"},
        {{.Time = 30, .Keys = 35}, "keys 35 in 30 s, where a run gathers at most 34"},
        {{.Time = 30, .Score = 3'051}, "score 3051"},
        {{.Time = 30, .XP = 81}, "xp 81"},
        {{.Time = 1'001, .Coins = 1}, "a run of 1001 s, where a run lasts at most 1000 s"},
        {{.Time = std::numeric_limits<float>::infinity()}, "impossible amounts"},
    };
    for (const auto& [snapshot, warning] : cases) {
        PlayerProfile profile;
        // Fills time, score, coins, keys and experience by position; the remaining members keep
        // the defaults of FakeRun.
        profile.ProgressionProfile().UpdateFromRun(
            FakeRun{snapshot.Time, snapshot.Score, snapshot.Coins, snapshot.Keys, snapshot.XP}, false);
        const auto logged = std::make_shared<RecordingChannel>();
        profile.ProgressionProfile().AddIncompleteRun(limits, Log(logged));
        // An empty warning marks the case that is to be credited, since an empty text would
        // otherwise match any line.
        const bool credited = warning.empty();
        EXPECT_EQ(profile.CurrencyProfile().Coins(), credited ? snapshot.Coins.Value() : 0) << warning;
        EXPECT_EQ(profile.ProgressionProfile().Runs(), credited ? 1 : 0) << warning;
        // A refused snapshot must go as well, or it would be tried and warned about again at the
        // next start.
        EXPECT_EQ(profile.AsProfile().IncompleteRun.Time, 0) << "a snapshot is used up either way: " << warning;
        if (credited) {
            EXPECT_THAT(logged->Lines, testing::IsEmpty());
        } else {
            EXPECT_THAT(logged->Lines, testing::ElementsAre(testing::HasSubstr(warning)));
        }
    }
}

TEST(PlayerProfile, PricesClimbWhileTheItemsTimerRuns) {
    PlayerProfile profile;
    const int prices[] = {10, 20, 30};
    // The purchases of an item are counted for as long as a timer with the same id exists, so it
    // has to be registered before the first price is asked.
    profile.TimersProfile().RegisterTimer({5});
    // The price is picked by the number of purchases so far. Three of them would point past the
    // third price, so the fourth stays at 30.
    for (const int expected : {10, 20, 30, 30}) {
        EXPECT_EQ(profile.ShopProfile().GetPriceForIncrementalPurchase(5, prices), expected);
        profile.ShopProfile().AddIncrementalPurchase(5);
    }
    profile.TimersProfile().RemoveTimer(5);
    // Three prices up, yet without the timer the item costs 10 again: the purchases made under it
    // no longer count.
    EXPECT_EQ(profile.ShopProfile().GetPriceForIncrementalPurchase(5, prices), 10);
}

TEST(PlayerProfile, ADistrictIsTheRecentUnlockOnlyOnItsFirstVisit) {
    PlayerProfile profile;
    // The first visit makes the Harbor the recent unlock. Setting the same district again is a
    // second visit, which takes the mark away, so a repeated call is not without effect.
    profile.DistrictProfile().SetDistrict(DataTags::Districts::Harbor);
    EXPECT_TRUE(profile.DistrictProfile().IsDistrictRecentUnlock());
    profile.DistrictProfile().SetDistrict(DataTags::Districts::Harbor);
    EXPECT_FALSE(profile.DistrictProfile().IsDistrictRecentUnlock());
}

} // namespace kestrel::profile
