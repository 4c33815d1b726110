/*
 * Gives a rider perks from JSON and checks which pickups the perk systems ask for. Give passes the
 * parsed data to UsePerk, and the systems started in the constructor turn coins, charges, distance
 * or riding time into spawn requests. Gifts runs a frame with the given events and takes the
 * requests away, so each is reported once. The numbers fit frames of a quarter of a second.
 */
#include "economy/perks/PerkContainer.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataJson.h"
#include "run/SystemsFixture.h"
#include "run/boards/BoardComponents.h"
#include "run/flow/RunEvents.h"
#include "run/perks/BoardPerkSystems.h"
#include "run/perks/PerkComponents.h"
#include "run/perks/PerkEffects.h"
#include "run/perks/PerkSystems.h"
#include "run/pickups/MagnetComponents.h"
#include "run/pickups/PickupEvents.h"

namespace kestrel::run {
namespace {

using namespace DataTags::RiderPerks;
using namespace DataTags::Themed;
using std::make_shared;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class PerkTest : public SystemsFixture {
protected:
    PerkTest() {
        _world.Add<BoardChargeComponent>(_player);
        Start(make_shared<BoardChargeForCoinsSystem>(), make_shared<PickupForCoinsPerksSystem>(),
              make_shared<DuplicateBoardChargePerkSystem>(), make_shared<BoardChargesForRandomPowerupSystem>(),
              make_shared<RandomPowerUpPerkSystem>(), make_shared<CoinSackAfterMetersPerkSystem>(),
              make_shared<PickupFromBoardRidingPerksSystem>());
    }

    void Give(DataTag perk, std::string_view data, int level = 1) {
        UsePerk(perk, GamedataJson::Deserialize<PerksCollection>(data), _world, _player, level);
    }

    /// Runs a frame and takes the pickups asked for since the last call.
    std::vector<DataTag> Gifts(auto... events) {
        // Requests left by earlier Frame calls are returned too, and the riding and random tests
        // rely on that.
        Frame(events...);
        std::vector<DataTag> gifts;
        for (const Entity request : _world.Filter<MagnetizedPowerUpSpawnComponent>()) {
            // Pop also removes the component; otherwise the next call would report the same
            // request again.
            gifts.push_back(_world.Pop<MagnetizedPowerUpSpawnComponent>(request)->Datatag);
        }
        return gifts;
    }

    // Added before the constructor body runs, so the component is there when the systems start.
    // Tests steer the ride through this reference.
    BoardRideComponent& _ride = _world.Add<BoardRideComponent>(_player);
};

TEST_F(PerkTest, ChargesForCoinsPayAtOnceAndPowerUpsOneAFrame) {
    // Level 4 has no entry, so the highest level below it applies, which is 3, whatever the order
    // of the list. 120 coins hold 50 twice, and 2 x 2 charges arrive in a single frame.
    Give(Ids_BoardChargeForCoins, R"({"boardChargeForCoin":{"upgrades":[{"level":5,"coinsRequired":10,"boardCharge":9},
        {"level":1,"coinsRequired":70,"boardCharge":1},{"level":3,"coinsRequired":50,"boardCharge":2}]}})",
         4);
    _shared.Run.Coins = 120;
    EXPECT_THAT(Gifts(), ElementsAre(PickupBoardCharge, PickupBoardCharge, PickupBoardCharge, PickupBoardCharge));

    // 120 coins pay for two doublers, counting those taken before the perk was given, but a frame
    // hands out one.
    Give(Ids_CoinDoublerForCoins, R"({"coinDoublerForCoins":{"coinsRequired":50}})");
    EXPECT_THAT(Gifts(), ElementsAre(PickupCoinDoubler));
    EXPECT_THAT(Gifts(), ElementsAre(PickupCoinDoubler));
    EXPECT_THAT(Gifts(), IsEmpty());
}

TEST_F(PerkTest, ADuplicateChargeDoesNotCountTowardsTheNext) {
    Give(Ids_DuplicateBoardCharges, R"({"duplicateBoardCharges":{"every":3}})");
    std::vector<std::size_t> gifts;
    for (int charge = 0; charge < 7; ++charge) {
        gifts.push_back(Gifts(BoardChargePickupedUp{1}).size());
    }
    // The third charge earns a duplicate. The fourth is taken to be that duplicate and is skipped,
    // so charges 5, 6 and 7 earn the next one.
    EXPECT_THAT(gifts, ElementsAre(0, 0, 1, 0, 0, 0, 1));
}

TEST_F(PerkTest, ChargesCarryOverButDistanceDoesNot) {
    Give(Ids_PowerUpFromBoardCharges,
         R"({"powerupFromBoardcharges":{"powerUps":[{"dataTag":7}],"upgrades":[{"boardChargesForPowerup":3}]}})");
    // Seven charges at 3 each pay for two power-ups, one in each frame, and leave 1. The 7
    // expected here is the tag from the data and not the amount.
    EXPECT_THAT(Gifts(BoardChargePickupedUp{7}), ElementsAre(7));
    EXPECT_THAT(Gifts(), ElementsAre(7));
    EXPECT_THAT(Gifts(), IsEmpty());

    Give(Ids_CoinSackAfterMeters, R"({"coinSackAfterMeters":{"upgrades":[{"metersRequired":100}]}})");
    // The rider is not on the board yet, so these 500 do not count at all.
    EXPECT_THAT(Gifts(PositionChangedEvent{{0, 0, 500}}), IsEmpty());
    _ride.LastState = BoardState::Riding;
    // 190 pays once for the required 100. If the 90 left over were kept, the next 90 would make
    // 180 and pay again.
    EXPECT_THAT(Gifts(PositionChangedEvent{{0, 0, 190}}), ElementsAre(PickupCoinSack));
    EXPECT_THAT(Gifts(PositionChangedEvent{{0, 0, 90}}), IsEmpty());
}

TEST_F(PerkTest, TimeOnTheBoardIsKeptBetweenRides) {
    Give(DataTags::BoardPerks::BoardChargeFromBoardRiding,
         R"({"boardChargeFromBoardRiding":{"upgrades":[{"duration":1}]}})");
    _ride.State = BoardState::Riding;
    // Three frames are 0.75 of the second required. The frames spent charging neither add to that
    // nor clear it, so one more riding frame pays.
    Frames(3);
    _ride.State = BoardState::Charging;
    Frames(10);
    EXPECT_THAT(Gifts(), IsEmpty());
    _ride.State = BoardState::Riding;
    EXPECT_THAT(Gifts(), ElementsAre(PickupBoardCharge));
}

TEST_F(PerkTest, RandomPowerUpsComeInTheSameOrderEveryRun) {
    const auto run = [&] {
        Give(
            Ids_RandomPowerUp,
            R"({"randomPowerUp":{"upgrades":[{"distance":1}],"powerUps":[{"dataTag":1,"weight":1},{"dataTag":2,"weight":1}]}})");
        // Each step covers the required distance of 1, and the 20 requests wait for the Gifts call
        // below.
        for (int step = 0; step < 20; ++step) {
            Frame(PositionChangedEvent{{0, 0, 1}});
        }
        return Gifts();
    };
    const auto first = run();
    EXPECT_THAT(first, testing::AllOf(SizeIs(20), testing::IsSupersetOf({1, 2})));
    // Giving the perk again restarts its random sequence, even in the same world.
    EXPECT_EQ(run(), first);
}

TEST_F(PerkTest, MissingDataGivesNothingAndAZeroRequirementIsReported) {
    // The same data goes to each perk of the container, so a perk finds no section, an empty one,
    // an empty upgrade list or a null upgrade. None of these counts as an error.
    for (const auto& [tag, perk] : economy::PerkContainer::Perks()) {
        Give(
            tag,
            R"({"randomPowerUp":{},"powerupFromBoardcharges":{"upgrades":[]},"coinSackAfterMeters":{"upgrades":[null]}})");
    }
    _ride.LastState = BoardState::Riding;
    EXPECT_THAT(Gifts(PositionChangedEvent{{0, 0, 1}}), IsEmpty());
    EXPECT_THAT(_game.Errors(), IsEmpty());

    // This upgrade exists but lacks coinsRequired, which leaves a requirement of zero. Unlike
    // missing data it is reported, and the player does not get the buff.
    Give(Ids_BouncyShieldForCoins, R"({"bouncyShieldForCoins":{"upgrades":[{"durationIncrease":5}]}})");
    EXPECT_THAT(_game.Errors(), ElementsAre(testing::HasSubstr("Bouncy Shield For Coins Perk miss configured!")));
    EXPECT_FALSE(_world.Has<BouncyShieldBuffComponent>(_player));
}

} // namespace
} // namespace kestrel::run
