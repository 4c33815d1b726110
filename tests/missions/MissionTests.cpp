/*
 * Checks the percentage and progression list computed from a mission, and that the null services
 * refuse claims without calling the grant.
 */
#include "missions/NullMissionsServices.h"

#include <gtest/gtest.h>

namespace kestrel::missions {
namespace {

Mission<gamedata::GameplayMissionData> WithProgress(int progress, int amount) {
    Mission<gamedata::GameplayMissionData> mission;
    mission.Progress.Progress = progress;
    mission.Data.AmountToComplete = amount;
    return mission;
}

TEST(Mission, PercentageTruncatesAndIsZeroWithoutAnAmount) {
    const struct {
        int progress, amount, percentage;
    } cases[] = {{3, 7, 42}, {0, 0, 0}, {5, 0, 0}, {10, 10, 100}, {-3, 7, -42}};
    for (const auto& [progress, amount, percentage] : cases) {
        EXPECT_EQ(WithProgress(progress, amount).ProgressPercentage(), percentage) << progress << " of " << amount;
    }
}

TEST(Mission, ProgressionListsIdAndPercentage) {
    auto mission = WithProgress(1, 4);
    mission.Data.MissionId = 77;
    const MissionsProgression progression = GetProgression(std::vector{mission});
    ASSERT_EQ(progression.size(), 1U);
    // The percentage is 1 * 100 / 4 = 25.
    EXPECT_EQ(progression[0].at("id"), 77);
    EXPECT_EQ(progression[0].at("pct"), 25);
}

TEST(NullMissionsServices, OfferNothingToClaim) {
    NullDailyMissionsService daily;
    NullMainlineMissionsService mainline;
    bool paid = false;
    EXPECT_FALSE(daily.ClaimMission(1, [&](const MissionSnapshot&) { paid = true; }));
    EXPECT_FALSE(mainline.ClaimCurrentSet([&](const std::vector<gamedata::Reward>&) { paid = true; }));
    EXPECT_FALSE(paid);
    // A family without missions counts as fully claimed, so code waiting for the claims is not
    // held up.
    EXPECT_TRUE(daily.GameplayMissionsService().AreMissionsClaimed());
    EXPECT_FALSE(daily.IsOnline());
}

} // namespace
} // namespace kestrel::missions
