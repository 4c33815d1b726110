/*
 * These tests check how a mission is picked for a daily slot. The fixture feeds one catalogue
 * through a provider into both the selector under test and the gameplay family that holds the
 * active missions, with the history kept in the same profile. A test first activates missions and
 * fills the history, then calls Select, so each expectation follows from those two states plus the
 * rider unlocks. Only one candidate, or none, is left in most scenarios, which keeps the random
 * draw out of the result.
 */
#include "missions/MissionsFixture.h"
#include "missions/MissionsService.h"
#include "missions/daily/CyclicalDailyMissionsSelector.h"
#include "missions/daily/DailyMissionsProgressionStorage.h"
#include "missions/history/MissionHistoryService.h"

#include <gmock/gmock.h>

namespace kestrel::missions {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Level = MissionDifficultyLevel;
using Property = GameplayMissionPropertyType;

/// Two easy, two medium and one hard mission, each counting a different thing; slots Easy, Medium, Hard, Medium.
struct DailySelectionTest : testing::Test {
    static gamedata::DailyMissionCollection Catalogue() {
        gamedata::DailyMissionCollection data;
        data.GameplayMissions = {
            GameplayMission(Gameplay::DM_PickupCoins_Easy, 100, {Property::Pickup_Coin}, Level::Easy),
            GameplayMission(Gameplay::DM_Score_Easy, 100, {Property::Score}, Level::Easy),
            GameplayMission(Gameplay::DM_IlkoPickupMagnets_Medium, 5, {Property::Pickup_Magnet}, Level::Medium),
            GameplayMission(Gameplay::DM_AbrinPickupCoinSack_Medium, 5, {Property::Pickup_Coin_Sack}, Level::Medium),
            GameplayMission(Gameplay::DM_Revive_Hard, 3, {Property::Action_Revive}, Level::Hard),
        };
        // Indexes 2 and 3 are the two medium missions above, so reordering the list would tie the
        // riders to other levels.
        data.GameplayMissions[2].RiderTag = DataTags::Character::Ilko;
        data.GameplayMissions[3].RiderTag = DataTags::Character::Abrin;
        // The position is the slot index. Four entries make 3 the last valid index, and slots 1
        // and 3 share a level.
        data.MissionSlotDifficultyLevels = {{Level::Easy}, {Level::Medium}, {Level::Hard}, {Level::Medium}};
        return data;
    }

    DataTag Select(unsigned slot) { return selector.TrySelectMission(gameplay, slot); }
    // A failed ASSERT here leaves only this helper; the test that called it runs on with the
    // failure recorded.
    void Activate(DataTag id) { ASSERT_TRUE(gameplay.TryAddMission(id)); }

    ProfileFixture profile;
    // Members are built in the order declared: the provider needs the data, and the selector needs
    // the provider and the history.
    gamedata::DailyMissionCollection data = Catalogue();
    DailyMissionsProvider provider{data};
    DailyMissionsProgressionStorage storage{profile.Profiles};
    MissionHistoryService history{profile.Profiles};
    CyclicalDailyMissionsSelector selector{provider, history, profile.Profiles, data.MissionSlotDifficultyLevels, 7};
    GameplayMissionsService gameplay{provider.Gameplay(), storage};
};

TEST_F(DailySelectionTest, AUsedUpLevelLeavesTheHistoryAndStartsAgain) {
    // An active mission cannot be picked again, so the score mission is the only easy one that can
    // come out.
    Activate(Gameplay::DM_PickupCoins_Easy);
    for (const DataTag id : {Gameplay::DM_PickupCoins_Easy, Gameplay::DM_PickupCoins_Easy, Gameplay::DM_Score_Easy,
                             Gameplay::DM_Revive_Hard}) {
        history.AddMissionToHistory(id);
    }
    EXPECT_EQ(Select(0), Gameplay::DM_Score_Easy);
    // The history goes from coins, coins, score, revive to coins, revive. The pick is not
    // appended, so recording a chosen mission is a separate step from selecting it.
    EXPECT_THAT(history.LoadHistoryFromProfile(), ElementsAre(Gameplay::DM_PickupCoins_Easy, Gameplay::DM_Revive_Hard))
        << "one occurrence each of the level's ids goes";
}

TEST_F(DailySelectionTest, AHistoryClearThatStillFindsNothingTriesNoEasierLevel) {
    // The only hard mission is both active and in the history. Clearing the history lifts one of
    // the two obstacles, and the active one still rules it out.
    Activate(Gameplay::DM_Revive_Hard);
    history.AddMissionToHistory(Gameplay::DM_Revive_Hard);
    EXPECT_EQ(Select(2), DataTag::None) << "easy missions were free, but a cleared level does not fall back";
    EXPECT_THAT(history.LoadHistoryFromProfile(), ElementsAre());
}

TEST_F(DailySelectionTest, ALockedOrBlockedLevelFallsBackToEasierOnesWithOneWarning) {
    // Neither Ilko nor Abrin is unlocked for this player, so no medium mission passes.
    const struct {
        std::vector<DataTag> active;
        unsigned slot;
        DataTag expected;
    } cases[] = {
        {{Gameplay::DM_PickupCoins_Easy}, 1, Gameplay::DM_Score_Easy},
        {{Gameplay::DM_Revive_Hard, Gameplay::DM_PickupCoins_Easy}, 2, Gameplay::DM_Score_Easy},
        {{Gameplay::DM_PickupCoins_Easy, Gameplay::DM_Score_Easy}, 1, DataTag::None},
        {{Gameplay::DM_PickupCoins_Easy, Gameplay::DM_Score_Easy}, 0, DataTag::None},
    };
    for (const auto& [active, slot, expected] : cases) {
        // Each row needs its own active set; missions left from the row before would block
        // candidates.
        gameplay.ClearMissions();
        for (const DataTag id : active) {
            Activate(id);
        }
        EXPECT_EQ(Select(slot), expected) << "slot " << slot;
    }
    // The log covers the whole loop, so the total of 3 is one warning for each of the first three
    // rows.
    const auto warnings = std::ranges::count_if(profile.Game().Lines(), [](const std::string& line) {
        return line.find("As a fallback, we will select a mission on lower difficulty.") != std::string::npos;
    });
    EXPECT_EQ(warnings, 3) << "an easy slot has nothing to fall back to";
}

TEST_F(DailySelectionTest, ASharedProgressTypeOrAnUnlockedRiderDecides) {
    profile.Profiles.PlayerProfile().RidersProfile().SetRiderUnlock(DataTags::Character::Ilko, true);
    Activate(Gameplay::DM_PickupCoins_Easy);
    EXPECT_EQ(Select(0), Gameplay::DM_Score_Easy) << "the other coin mission would share its progress type";
    // The magnet mission counts something other than the active coin mission does, so with Ilko
    // unlocked it is the one medium candidate.
    EXPECT_EQ(Select(1), Gameplay::DM_IlkoPickupMagnets_Medium) << "Abrin is locked";
}

TEST_F(DailySelectionTest, ASlotWithoutItsOwnDifficultyIsEasy) {
    EXPECT_EQ(selector.GetDifficultyLevelForMissionSlotIndex(5), Level::Easy);
    EXPECT_THAT(profile.Game().Errors(),
                ElementsAre(HasSubstr("The Index given 5 was larger than the amount of Difficulty Levels for Mission "
                                      "Slots 4")));
    // With no difficulties at all, even index 0 is out of range and gets the same default. This
    // comes after the error check above, which expects exactly one message.
    CyclicalDailyMissionsSelector empty{provider, history, profile.Profiles, {}, 1};
    EXPECT_EQ(empty.GetDifficultyLevelForMissionSlotIndex(0), Level::Easy);
}

TEST_F(DailySelectionTest, OneSeedGivesOneSequence) {
    // Each call builds a new selector from the seed, with no mission active and an empty history,
    // so runs differ by seed alone. Twelve draws between two easy missions make an accidental
    // match of two seeds unlikely, and the fixed seeds make the outcome repeatable.
    const auto draws = [&](std::uint64_t seed) {
        CyclicalDailyMissionsSelector seeded{provider, history, profile.Profiles, data.MissionSlotDifficultyLevels,
                                             seed};
        std::vector<DataTag> picks;
        for (int i = 0; i < 12; ++i) {
            picks.push_back(seeded.TrySelectMission(gameplay, 0));
        }
        return picks;
    };
    EXPECT_EQ(draws(11), draws(11));
    EXPECT_NE(draws(11), draws(12));
}

} // namespace
} // namespace kestrel::missions
