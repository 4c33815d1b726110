/*
 * Checks how perks are sorted, described and looked up from data parsed out of a short JSON text.
 */
#include "economy/perks/PerkContainer.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataJson.h"

#include <gmock/gmock.h>

namespace kestrel::economy {
namespace {

using namespace DataTags::RiderPerks;
using testing::ElementsAre;

TEST(PerkContainer, SortsAndDescribesPerksByTheirData) {
    using namespace PerkContainer;
    const auto data = GamedataJson::Deserialize<PerksCollection>(R"({"startWithBoard":{"level":3},
        "gainBoardEnergy":{"upgrades":[{"level":5,"interval":2.5},{"level":2,"interval":10}]}})");
    // The order follows the lowest level: the perk without data comes first, then level 2, then
    // level 3. The 2 is found although it is listed after 5.
    EXPECT_THAT(GetSortedPerks(std::array{Ids_StartWithBoard, Ids_GainBoardEnergy, Ids_RandomPowerUp}, data),
                ElementsAre(Ids_RandomPowerUp, Ids_GainBoardEnergy, Ids_StartWithBoard));
    // Index 1 is the second upgrade as listed, not as sorted by level.
    EXPECT_EQ(GetPerk(Ids_GainBoardEnergy).GetUpgradeChange(data, 1), " 10s");
    EXPECT_EQ(GetPerk(Ids_StartWithBoard).GetUpgradeChange(data, 0), std::nullopt);
    EXPECT_THROW((void)GetPerk(Ids_GainBoardEnergy).GetUpgradeChange(data, 2), ArgumentOutOfRangeException);
    EXPECT_THROW((void)GetPerk(Values_CoinsNeeded), KeyNotFoundException);
}

} // namespace
} // namespace kestrel::economy
