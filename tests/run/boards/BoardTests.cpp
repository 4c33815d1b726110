/*
 * Plays the charging and riding of a board frame by frame: pickups, taps and deaths go in as
 * events, and the tests read component state, run statistics and state-change events. The charge
 * system is added before the ride system, and some tests put the pickup that fills the board and
 * the tap that starts it in one frame. At 0.25 s a frame, the configured drain of 40 per second
 * takes 10 energy each time.
 */
#include "core/events/MetaEventBus.h"
#include "economy/boards/BoardService.h"
#include "gamedata/DataTags.h"
#include "profile/PlayerProfile.h"
#include "run/SystemsFixture.h"
#include "run/boards/BoardComponents.h"
#include "run/boards/BoardSystems.h"
#include "run/camera/CameraComponents.h"
#include "run/flow/RunEvents.h"
#include "run/perks/PerkComponents.h"
#include "run/pickups/PickupEvents.h"

namespace kestrel::run {
namespace {

using Reason = BoardStateChangeReason;

class BoardTest : public SystemsFixture {
protected:
    BoardTest() { Start(std::make_shared<BoardChargeSystem>(_boards), std::make_shared<BoardRideSystem>()); }

    void Tap() { Frame(TryActivateBoardEvent{_player}); }
    // Sees the last frame alone, since `Frame` clears the events first; that frame must have
    // pushed a state change, or there is no value to take.
    Reason LastReason() const { return _shared.Events.Last<BoardStateChangeEvent>().value().Reason; }
    // Stops right after the frame that ended the ride, so its events can still be read. The limit
    // keeps a ride that never ends from hanging the test.
    int FramesRidden() {
        int frames = 0;
        for (; _ride.IsRiding() && frames < 1000; ++frames) {
            Frame();
        }
        return frames;
    }

    BoardCollection _data{.DefaultBoard = {.DataTag = DataTags::Boards::Default,
                                           .EnergyRequired = 100,
                                           .EnergyScale = 40,
                                           .EnergyDrainPerSecond = 40,
                                           .EnergyDrainPerSecondOnBattery = 20}};
    MetaEventBus _bus;
    economy::BoardService _boards{
        std::make_shared<economy::BoardsConfig>(), _data, *_shared.Profile, _bus, true, false};
    // References to the components on `_player`, so tests read and set the very state the systems
    // work on.
    BoardChargeComponent& _charge = _world.Add<BoardChargeComponent>(_player);
    BoardRideComponent& _ride = _world.Add<BoardRideComponent>(_player);
};

TEST_F(BoardTest, ChargesRidesAndRunsOut) {
    // Two units at 40 each make 80 of the 100 required, so the tap only raises the warning. The
    // third would make 120 and is capped at 100.
    Frame(BoardChargePickupedUp{2}, TryActivateBoardEvent{_player});
    EXPECT_TRUE(_charge.WarnNotFull);
    Frame(BoardChargePickupedUp{1});
    EXPECT_EQ(_charge.Energy, 100);
    EXPECT_EQ(LastReason(), Reason::EnergyPickedUp);

    // Two taps in one frame must count as a single activation.
    Frame(TryActivateBoardEvent{_player}, TryActivateBoardEvent{_player});
    EXPECT_EQ(_ride.LastState, BoardState::Activated);
    EXPECT_EQ(_shared.Run.BoardActivatedTimes, 1);
    EXPECT_EQ(FramesRidden(), 10);
    EXPECT_EQ(LastReason(), Reason::EnergyEmpty);
    EXPECT_EQ(_shared.Events.Count<CameraShakeEvent>(), 0);
    EXPECT_EQ(_shared.Run.HoverboardTime, 2.5f);
}

TEST_F(BoardTest, ABatteryDrainsAtItsOwnRateWhichPerksChangeOnce) {
    _world.Add(_player,
               BoardEnergyModifierPerkComponent{.EnergyRequiredModifier = 0, .EnergyDrainPerSecondModifier = 2});
    _world.Add(_player, IncreaseBatteryDurationPerkComponent{0.5f});
    _charge.ActivateBattery();
    Frame();
    EXPECT_EQ(LastReason(), Reason::BatteryPickedUp);
    EXPECT_EQ(_charge.EnergyGainScale, 40);
    Tap();
    // At the plain battery rate, 5 a frame, a full 100 would last 20 frames; with both perks the
    // ride lasts 100.
    EXPECT_EQ(FramesRidden(), 80 + 20);
}

TEST_F(BoardTest, OnlyRunningOutUsesTheExtraBoard) {
    _world.Add<PlayerExtraBoardOnExpireComponent>(_player);
    Frame(BoardChargePickupedUp{3}, TryActivateBoardEvent{_player});
    // A board lost to a collision leaves the extra one unspent, so the energy is 0 a frame later.
    // The perk is used up only below, when the energy runs out.
    _ride.RemainingCollisions = 0;
    Frame();
    EXPECT_EQ(_ride.LastState, BoardState::Lost);
    EXPECT_EQ(_shared.Events.Count<CameraShakeEvent>(), 1);
    Frame();
    EXPECT_EQ(_charge.Energy, 0);

    Frame(BoardChargePickupedUp{3}, TryActivateBoardEvent{_player});
    FramesRidden();
    Frame();
    EXPECT_EQ(_ride.State, BoardState::Charged);
    EXPECT_FALSE(_world.Has<PlayerExtraBoardOnExpireComponent>(_player));
}

TEST_F(BoardTest, ADeathKeepsTheEnergyForTheRevive) {
    Frame(BoardChargePickupedUp{3});
    Frame(DeathEvent{});
    // The board is full, yet a tap after the death does not start it; the revive then finds it
    // charged without a new pickup.
    Tap();
    EXPECT_EQ(_charge.State, ChargeState::Disabled);
    _world.Add<Reviving>(_player);
    Frame();
    EXPECT_EQ(_ride.State, BoardState::Charged);
}

} // namespace
} // namespace kestrel::run
