/*
 * Plays the perks in runs on an open track and checks that they take effect. A table row names a
 * perk, the rider, level and board that bring it, an action to perform and an outcome to wait for,
 * and one parameterized test walks the table. The outcomes read the run's own state and the
 * tallies that OpenTrack gathers, so an action only has to steer the rider. Two more tests hold
 * the perk container against the same table and play a rider one level short of a perk.
 */
#include "OpenTrack.h"
#include "economy/perks/PerkContainer.h"
#include "economy/perks/PerkReferenceConfig.h"
#include "engine/assets/Assets.h"
#include "run/boards/BoardComponents.h"
#include "run/pickups/MagnetComponents.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using namespace DataTags::Character;
using namespace DataTags::RiderPerks;
using namespace DataTags::Themed;
using namespace run;
namespace BoardPerks = DataTags::BoardPerks;
namespace Boards = DataTags::Boards;

using Action = std::function<void(OpenTrack&)>;
using Outcome = std::function<bool(OpenTrack&)>;

struct PerkCase {
    // Names the test, and is the key looked up among the perks shown acting.
    DataTag Perk;
    OpenTrackSetup Setup;
    Action Act;
    Outcome Done; ///< Never holds after the action without the perk.
    // Compared for equality with what was shown, so false demands that the perk is not announced.
    bool Announced = true;
};

// GoogleTest finds this through the argument's namespace. Without it a failing row would be
// printed as raw bytes.
void PrintTo(const PerkCase& row, std::ostream* out) {
    *out << DataTags::NameOf(row.Perk);
}

/// The perk's name as a test's: "RiderPerks.Ids_MagnetOnBoard" becomes "RiderPerks_Ids_MagnetOnBoard".
std::string TestNameOf(const PerkCase& row) {
    std::string name = DataTags::NameOf(row.Perk);
    // GoogleTest accepts only letters, digits and underscores in a parameter's name. The cast is
    // needed because isalnum is undefined for negative values, which a plain char can have.
    std::ranges::replace_if(
        name, [](char letter) { return std::isalnum(static_cast<unsigned char>(letter)) == 0; }, '_');
    return name;
}

// For perks that need no input: the wait for the outcome supplies the running time.
void JustRun(OpenTrack&) {}

// The battery is taken before boarding, so it is already there when the ride begins.
void RideLong(OpenTrack& game) {
    game.Collect(PickupBattery);
    game.Ride();
}

// Captures by copy, because the action is built with the table and called long after these
// parameters are gone.
Action Collecting(DataTag pickup, int times = 1) {
    return [=](OpenTrack& game) {
        for (int count = 0; count < times; ++count) {
            game.Collect(pickup);
        }
    };
}

// The pickup comes after boarding, so it is met during the ride.
Action RidingInto(DataTag pickup) {
    return [=](OpenTrack& game) {
        RideLong(game);
        game.Collect(pickup);
    };
}

// Counts what the action collected as well as the perk's gift: seven sacks run into and one given
// make 8. A tally that has gone past the number no longer matches, and the wait then times out.
Outcome Counts(std::string name, int count) {
    return [=](OpenTrack& game) { return game.Collected(name) == count; };
}

// Looks at the score from perks alone, so points earned by running do not disturb the exact match.
Outcome Scores(int bonus) {
    return [=](OpenTrack& game) { return game.ScoreFromPerks == bonus; };
}

// Any of the four will do, for perks whose gift is not fixed. A row using this must not collect
// one of the four itself, or the outcome would hold without the perk.
bool GotAPowerUp(OpenTrack& game) {
    return game.Collected("magnet") + game.Collected("coinDoubler") + game.Collected("bouncyShield") +
               game.Collected("coinSack") >
           0;
}

// Dereferences at once, so the rider must already hold the component.
const BoardChargeComponent& Charge(OpenTrack& game) {
    return *game.Held<BoardChargeComponent>();
}

// A sack holds 30 coins.
const PerkCase Cases[] = {
    {Ids_MagnetOnBoard, {Ilko}, RideLong, Counts("magnet", 1)},
    {Ids_BoardChargeForCoins, {Ilko, 9}, Collecting(PickupCoinSack, 2), Counts("boardCharge", 1)},
    {Ids_StartWithBoard, {Dorrit, 5}, JustRun, [](auto& game) { return Charge(game).State == ChargeState::Full; }},
    {Ids_BoardChargeWithPowerup,
     {Kesper, 10},
     [](auto& game) {
         game.Collect(PickupMagnet);
         game.Seconds(8);
         game.Collect(PickupMagnet);
         game.Ride();
     },
     [](auto& game) { return Charge(game).State == ChargeState::Full; }},
    {Ids_PowerUpDurationDoubler,
     {Varro, 5},
     Collecting(PickupMagnet),
     [](OpenTrack& game) { return game.Held<PlayerMagnetComponent>()->Duration == 20; },
     false},
    {Ids_RandomPowerUp, {Varro, 10}, JustRun, GotAPowerUp},
    {Ids_SecretStarDoubler,
     {Emlyn, 5},
     Collecting(PickupSecretStar),
     [](auto& game) { return game.Shared().Run.Multiplier == 3 + 2; }},
    {Ids_BoardMultiplierIncrease,
     {Dorrit, 1},
     RideLong,
     [](auto& game) { return game.Shared().Run.Multiplier == 1 + 2.5f; }},
    {Ids_GainBoardEnergy, {Emlyn, 10}, JustRun, Counts("boardCharge", 2)},
    {Ids_GainBatteryOnBoard,
     {Quessa, 10},
     [](auto& game) {
         // Two batteries are collected here, one by RideLong and one after the wait, so a count of
         // 3 needs one more from the perk.
         RideLong(game);
         game.Seconds(20);
         game.Collect(PickupBattery);
     },
     Counts("battery", 3)},
    {Ids_CoinSackAfterMeters, {Mosk, 1}, RideLong, Counts("coinSack", 1)},
    {Ids_IncreaseBatteryDuration,
     {Quessa, 5},
     [](auto& game) {
         RideLong(game);
         // Long enough that the battery would be gone without the perk; the outcome only asks
         // whether it is still there.
         game.Seconds(16);
     },
     [](auto& game) { return Charge(game).HasBattery; },
     false},
    {Ids_CoinDoublerForCoins, {Solvey, 1}, Collecting(PickupCoinSack, 5), Counts("coinDoubler", 1)},
    {Ids_BouncyShieldForCoins, {Abrin, 1}, Collecting(PickupCoinSack, 9), Counts("bouncyShield", 1)},
    {Ids_CoinSackForCoins, {Fosco, 5}, Collecting(PickupCoinSack, 7), Counts("coinSack", 8)},
    {Ids_BuriedBonus,
     {Marit, 10},
     Collecting(Stomp_StompPoint_Coins, 5),
     [](auto& game) { return GotAPowerUp(game) && game.Collected("coin") >= 5 * (4 + 10); }},
    {Ids_BoardChargeForPowerUps, {Lusken, 6}, Collecting(PickupCoinDoubler), Counts("boardCharge", 2)},
    {Ids_CoinSackForPowerUps, {Abrin, 5}, Collecting(PickupMagnet), Counts("coinSack", 1)},
    {Ids_CoinSackForBoardChargePerk, {Mosk, 9}, Collecting(PickupCoinSack), Counts("boardCharge", 3)},
    {Ids_PowerUpFromBoardCharges, {Hallam, 4}, Collecting(PickupBoardCharge, 12), GotAPowerUp},
    {Ids_DuplicateBoardCharges, {Hallam, 5}, Collecting(PickupBoardCharge, 3), Counts("boardCharge", 4)},
    {Ids_PowerupAndScoreFromCrash,
     {.Rider = Kesper, .RiderLevel = 3, .Walls = true},
     RideLong,
     [](auto& game) { return GotAPowerUp(game) && game.ScoreFromPerks == 100; }},
    {Ids_EnergyFromBuriedStompable,
     {Marit, 9},
     Collecting(Stomp_StompPoint_Coins),
     [](auto& game) { return game.Collected("boardCharge") >= 3; }},
    {Ids_BoardEnergyModifier,
     {Wendel, 5},
     Collecting(PickupBoardCharge, 3),
     [](auto& game) { return Charge(game).State == ChargeState::Full; },
     false},

    {BoardPerks::ScoreFromBoardActivation, {Marit, 1, Boards::Ilko}, RideLong, Scores(50)},
    {BoardPerks::BonusScoreFromMagnets, {Marit, 1, Boards::Solvey}, RidingInto(PickupMagnet), Scores(100)},
    {BoardPerks::CoinsFromCoinSacks, {Marit, 1, Boards::Mosk}, RidingInto(PickupCoinSack), Counts("coin", 38)},
    {BoardPerks::BonusScoreFromBuriedCaches, {Ilko, 1, Boards::Marit}, RidingInto(Stomp_StompPoint_Coins), Scores(100)},
    {BoardPerks::BoardChargeFromBoardRiding, {Marit, 1, Boards::Emlyn}, RideLong, Counts("boardCharge", 1)},
    {BoardPerks::PowerUpFromBoardRiding, {Marit, 1, Boards::Varro}, RideLong, GotAPowerUp},
};

// Empty, since it only carries the row to the test.
class PerkPlay : public testing::TestWithParam<PerkCase> {};
// The names come from the perks, and GoogleTest refuses duplicates, so a second row for the same
// perk would stop the test program.
INSTANTIATE_TEST_SUITE_P(Play, PerkPlay, testing::ValuesIn(Cases),
                         [](const auto& test) { return TestNameOf(test.param); });

// The outcome must come within 40 seconds of game time; otherwise SecondsUntil throws and
// GoogleTest reports the row as failed.
TEST_P(PerkPlay, ActsInARealRun) {
    // A copy, because the parameter itself is const.
    OpenTrackSetup setup = GetParam().Setup;
    setup.FramesPerSecond = 30;
    OpenTrack game(setup);
    GetParam().Act(game);
    game.SecondsUntil([&] { return GetParam().Done(game); }, 40);
    // The wait ends on the very frame in which the outcome first holds, so the announcement gets
    // two more frames to appear.
    game.Step(2);
    EXPECT_EQ(game.PerksShownActing.contains(GetParam().Perk), GetParam().Announced);
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
}

// Goes through the container rather than the table, so a perk added there without a row in Cases
// fails here.
TEST(PerkContent, EveryPerkHasTextsAndAnIconAndACaseAbove) {
    const OpenTrack game;
    const auto& icons = *PerGame<Assets>().Load<economy::PerkReferenceConfig>("config/PerkReferenceConfig");
    for (const auto& [tag, perk] : economy::PerkContainer::Perks()) {
        SCOPED_TRACE(DataTags::NameOf(tag));
        // Exactly one: zero is a perk without a play test, two a duplicated row.
        EXPECT_EQ(std::ranges::count(Cases, tag, &PerkCase::Perk), 1);
        // Comparing the tag shows that the entry returned really belongs to this perk.
        EXPECT_EQ(icons.GetPerkOverviewInfo(tag).DataTag, tag);
        // The upgrade text is optional, and "none" stands in for a missing one so that it passes
        // the check for emptiness.
        for (const std::string& text : {perk->Title(), perk->Description(), perk->UpgradeElement().value_or("none")}) {
            EXPECT_THAT(text,
                        testing::AllOf(testing::Not(testing::IsEmpty()), testing::Not(testing::HasSubstr("perks."))));
        }
    }
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
}

// The other side of the table's Ids_StartWithBoard row, where the same rider at level 5 starts
// with a full charge.
TEST(PerkContent, APerkStaysOutOfTheRunBelowItsLevel) {
    OpenTrack game({Dorrit, 4});
    game.Seconds(1);
    EXPECT_EQ(Charge(game).Energy, 0);
    EXPECT_FALSE(game.PerksShownActing.contains(Ids_StartWithBoard));
}

} // namespace
} // namespace kestrel
