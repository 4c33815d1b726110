/*
 * Checks lookups over gamedata lists, the texts and ids built from gamedata, and the filling of
 * empty ids. Most cases pass small literal values to a helper and look at what it returns, often
 * on both sides of a limit. Validate is different: it changes the collection it is given.
 */
#include "gamedata/DataTags.h"
#include "gamedata/IdFilling.h"
#include "gamedata/Queries.h"

#include <gmock/gmock.h>

namespace kestrel::gamedata {
namespace {

using testing::ElementsAre;

TEST(Queries, UnknownRidersAndLaddersFallBack) {
    const std::vector<Rider> riders = {{.DataTag = 1}, {.DataTag = 2, .Available = true}};
    EXPECT_EQ(RiderCollectionHelper::GetRiderOrDefault(riders, 2).DataTag, 2);
    // The fallback here is the first rider although that one is unavailable, so a returned rider
    // need not be playable.
    EXPECT_EQ(RiderCollectionHelper::GetRiderOrDefault(riders, 9).DataTag, 1);
    EXPECT_EQ(RiderCollectionHelper::GetRiderOrDefault({}, 9).DataTag, DataTags::Character::Ilko);
    EXPECT_FALSE(RiderCollectionHelper::IsRiderAvailable(riders, 1));
    EXPECT_FALSE(RiderCollectionHelper::HasRiderData(riders, 9));

    const std::vector<RiderLadder> ladders = {{1, {{"a", 100}, {"b", 200}}}};
    // A step whose score equals the player's counts as reached, so 100 leads on to 200. The 0
    // means no further step, or no ladder for the rider.
    EXPECT_EQ(LadderCollectionHelper::GetRiderNextHighScoreLockedStep(ladders, 1, 100), 200);
    EXPECT_EQ(LadderCollectionHelper::GetRiderNextHighScoreLockedStep(ladders, 1, 200), 0);
    EXPECT_EQ(LadderCollectionHelper::GetRiderNextHighScoreLockedStep(ladders, 9, 0), 0);
    const std::vector<std::string> claimed = {"a"};
    EXPECT_FALSE(LadderStepExtensions::HasPendingUpgrade(ladders[0].RiderLadderSteps, claimed, 199));
    EXPECT_TRUE(LadderStepExtensions::HasPendingUpgrade(ladders[0].RiderLadderSteps, claimed, 200));
}

TEST(Queries, TheFirstOfTheHighestReachedUpgradesIsInForce) {
    std::vector<std::shared_ptr<BonusScoreFromItemUpgrade>> upgrades = {nullptr};
    EXPECT_EQ(UnlockHelpers::GetUnlockLevel(upgrades), -1);
    for (const int level : {5, 1, 5, 9}) {
        upgrades.push_back(std::make_shared<BonusScoreFromItemUpgrade>(BonusScoreFromItemUpgrade{.Level = level}));
    }
    EXPECT_EQ(UnlockHelpers::GetUnlockLevel(upgrades), 1);
    // Levels 5, 1, 5 and 9 follow a null entry, which is skipped. For 7 both fives qualify, and
    // comparing addresses shows that the earlier one wins.
    EXPECT_EQ(UnlockHelpers::GetLatestUpgradeForLevel(upgrades, 7), upgrades[1].get());
    EXPECT_EQ(UnlockHelpers::GetLatestUpgradeForLevel(upgrades, 0), nullptr);
}

TEST(Queries, AStepIsPricedByTheOneBeforeIt) {
    using enum UpgradeStepState;
    const std::vector<UpgradeStep> steps = {
        {1, 10, 1, 1}, {2, 20, 2, 1.0005f}, {3, 30, 3, 1.5f}, {4, 40, 4, 1.5f}, {5, 0, 0, 2}};
    const auto states = [&](int level, int coins, int tokens, bool upgrading = false) {
        return UpgradeExtensions::GetSelectedStepStates(steps, std::array{1, 3, 5}, level, coins, tokens, upgrading);
    };
    // At level 2 the selected step 1 is current and 3 is next, at the 20 coins and 2 tokens listed
    // with step 2. One token less makes it unavailable, but during an upgrade even 0 suffices.
    EXPECT_THAT(states(2, 20, 2), ElementsAre(Current, NextAndAvailable, Locked));
    EXPECT_THAT(states(2, 20, 1), ElementsAre(Current, Next, Locked));
    EXPECT_THAT(states(4, 0, 0, true), ElementsAre(Unlocked, Current, NextAndAvailable));
    // 1.0005 counts as unchanged from 1, and step 4 repeats 1.5, so both drop out.
    EXPECT_THAT(UpgradeExtensions::GetLevels(UpgradeExtensions::GetMultiplierUpgradeSteps(steps)),
                ElementsAre(1, 3, 5));
}

TEST(Queries, TextsAndIds) {
    GameplayMissionData mission;
    mission.ProgressProperties = {GameplayMissionPropertyType::Score, GameplayMissionPropertyType::Pickup_Coin,
                                  GameplayMissionPropertyType{7}};
    EXPECT_EQ(MissionDataExtensions::GetMissionType(mission), "7,Pickup_Coin,Score");
    EXPECT_EQ(MissionDataExtensions::GetConditions(mission), "");
    EXPECT_EQ(RewardExtensions::ToFormattedString({.AmountMin = 5, .AmountMax = 10}), "5-10");
    // The date is read day first, as 2 January, and the id is its count of 100-nanosecond ticks
    // since year 1. A date that cannot be read gives no id.
    EXPECT_EQ(SeasonPassGameDataExtensions::TryGetId({.StartDate = "02-01-1970 00:00:00"}), "621356832000000000");
    EXPECT_EQ(SeasonPassGameDataExtensions::TryGetId({.StartDate = "soon"}), std::nullopt);
    EXPECT_EQ(TrialExtensions::GetId({.TypeTag = -4, .StartDate = "1/3/2026"}), "-4.1/3/2026");
}

TEST(IdFilling, OnlyMissingIdsAreMadeUp) {
    LadderCollection ladders{{RiderLadder{1, {LadderStep{"kept"}, LadderStep{""}}}}};
    SeasonPassGameData seasonPass{{SeasonGameData{}, SeasonGameData{.Tiers = {SeasonTierGameData{}}}}};
    Validate(ladders);
    Validate(seasonPass);

    const auto& steps = ladders.RiderLadders[0].RiderLadderSteps;
    const SeasonTierGameData& tier = seasonPass.Seasons[1].Tiers[0];
    EXPECT_EQ(steps[0].Id, "kept");
    // A set of three shows that the made-up ids differ from one another; 36 is the length of a
    // GUID with hyphens.
    EXPECT_THAT((std::set<std::string>{steps[1].Id, tier.FreeReward.Id, tier.PremiumReward.Id}),
                testing::AllOf(testing::SizeIs(3), testing::Each(testing::SizeIs(36))));
    EXPECT_TRUE(seasonPass.Seasons[0].Tiers.IsAbsent());
}

} // namespace
} // namespace kestrel::gamedata
