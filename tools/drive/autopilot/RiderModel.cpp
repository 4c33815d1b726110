/*
 * Predicts in steps of a sixtieth of a second how the rider moves and whether he crashes. Apply
 * alters his state for one move; Step then advances him, settles him on solids and lets triggers
 * act. Solids come before triggers because they decide Grounded, which tells whether a dive has
 * just ended in a stomp. All changes go into the ImaginedRider that is passed in, and a false
 * result can leave him half updated, so he must then be discarded.
 */
#include "drive/autopilot/RiderModel.h"

#include "run/player/JumpUtils.h"
#include "run/player/Lanes.h"

namespace kestrel::drive {

namespace {

using namespace run;
using Kind = Sighting::Kind;

constexpr float Radius = 0.4f;
constexpr float SoleRadius = 0.1f;
constexpr float HeadRoom = 0.2f;
constexpr float StepUp = 0.2f;
constexpr float BubbleSeconds = 0.05f;
constexpr float LowestGround = -3;

struct Box {
    Vec3 Min;
    Vec3 Max;

    // Drift is movement per metre run, so a Drift.z of -0.5 brings the box 5 m nearer after 10 m
    // of progress.
    Box(const Sighting& sighting, float progress)
        : Min(sighting.Min + sighting.Drift * progress), Max(sighting.Max + sighting.Drift * progress) {}

    // Looks at the ground plan only; callers compare heights themselves.
    [[nodiscard]] bool Covers(float x, float z, float reach) const {
        return x > Min.x - reach && x < Max.x + reach && z > Min.z - reach && z < Max.z + reach;
    }
};

bool IsSolid(const Sighting& sighting) {
    return sighting.What == Kind::Solid || sighting.What == Kind::Ramp || sighting.What == Kind::Water;
}

// Ends whatever roll, dive or arc is under way. A caller that wants one of these must set it
// afterwards, as the dive and the vent do.
void Launch(ImaginedRider& rider, float verticalSpeed) {
    rider.VerticalSpeed = verticalSpeed;
    rider.Grounded = false;
    rider.Diving = false;
    rider.RollLeft = 0;
    rider.ArcEndZ = 0;
}

} // namespace

bool RiderModel::Apply(ImaginedRider& rider, Move move) const {
    switch (move) {
    case Move::None:
        return true;
    case Move::Left:
    case Move::Right: {
        // The exact comparison works because Step moves X with MoveTowards, which ends on the
        // center itself. A second lane change is therefore refused until the first is complete.
        const bool settled = rider.X == Lanes::Center(rider.Lane);
        rider.Lane += move == Move::Left ? -1 : 1;
        return settled && Lanes::IsWithinBounds(rider.Lane);
    }
    case Move::Up: {
        // Must be read before Launch, which clears Grounded.
        const bool allowed = rider.Grounded;
        Launch(rider, Movement.InitialJumpVelocity());
        return allowed;
    }
    case Move::Down:
        if (rider.Grounded) {
            // Starts the new roll and tests the old one together. RollLeft keeps sinking below
            // zero after a roll, hence the comparison with <=.
            return std::exchange(rider.RollLeft, Movement.RollForSeconds) <= 0;
        }
        const bool allowed = !rider.Diving && rider.LiftLeft <= 0;
        Launch(rider, Movement.InitialDiveVelocity());
        rider.Diving = true;
        return allowed;
    }
    return false;
}

bool RiderModel::Step(ImaginedRider& rider, float z, std::span<const Sighting> near) const {
    // One lane's width is crossed while the rider runs LaneChangeDistance. At speed 12 he covers
    // 0.2 m a step, so a distance of 4 m takes 20 steps.
    const float sideways = Speed * StepSeconds * Lanes::Width / Movement.LaneChangeDistance;
    rider.X = MoveTowards(rider.X, Lanes::Center(rider.Lane), sideways);
    rider.RollLeft -= StepSeconds;
    const float lastY = rider.Y;
    if (z < rider.ArcEndZ) {
        rider.Y = rider.ArcStartY +
                  JumpCurve::GetHeightAtPoint(z - rider.ArcStartZ, rider.ArcEndZ - rider.ArcStartZ, rider.ArcHeight);
        // Taken from the height gained, so that the rider leaves the arc with the speed he had on
        // it.
        rider.VerticalSpeed = (rider.Y - lastY) / StepSeconds;
    } else {
        const float gravity = rider.LiftLeft > 0 ? 0 : Movement.Gravity;
        // The game takes two steps for each of these, which makes the quarter.
        rider.Y += (rider.VerticalSpeed + gravity * StepSeconds * 0.75f) * StepSeconds;
        rider.VerticalSpeed += gravity * StepSeconds;
        rider.LiftLeft -= StepSeconds;
        rider.ArcEndZ = 0;
    }
    return rider.Y > LowestGround && MeetSolids(rider, z, lastY, near) && MeetTriggers(rider, z, near);
}

bool RiderModel::MeetSolids(ImaginedRider& rider, float z, float lastY, std::span<const Sighting> near) const {
    const float stride = Speed * StepSeconds;
    float floor = -Infinity;
    bool wet = false;
    for (const Sighting& solid : near) {
        const Box box(solid, z - StartZ);
        if (!IsSolid(solid) || !box.Covers(rider.X, z, Radius) || box.Min.y > rider.Y + HeightOf(rider) + HeadRoom) {
            continue;
        }
        const float slope = solid.What == Kind::Ramp ? (box.Max.y - box.Min.y) / (box.Max.z - box.Min.z) : 0;
        // For a ramp 2 m high from z 10 to 14 the slope is 0.5, and at z 12 the top is 2 - 0.5 * 2
        // = 1. Beyond the far edge the max holds it at full height, and other solids have slope 0.
        const float top = box.Max.y - slope * std::max(box.Max.z - z, 0.0f);
        // The top of a ramp runs into what it leads to, which the front of the body reaches first.
        const float climb = rider.Grounded ? (stride + Radius) * 0.45f : stride * slope;
        // Measured from the height before this step, so a fall within the step does not turn a
        // landing into a crash. Grounded at speed 12, the climb is (0.2 + 0.4) * 0.45 = 0.27, and
        // tops up to 0.47 m above are stepped onto.
        if (top > lastY + StepUp + climb) {
            return false;
        }
        // The body hits things within 0.4 m, but only what lies closer to the soles carries him:
        // 0.3 m on the ground, 0.1 m in the air. The highest such top wins and decides wet, so a
        // plank above water keeps him dry.
        if (top > floor && box.Covers(rider.X, z, rider.Grounded ? Radius / 2 + SoleRadius : SoleRadius)) {
            floor = top;
            wet = solid.What == Kind::Water;
        }
    }
    // Without any floor this compares with minus infinity, and the rider is in the air.
    rider.Grounded = rider.Y <= floor;
    if (rider.Grounded) {
        rider.Y = floor;
        rider.VerticalSpeed = -1;
        rider.ArcEndZ = 0;
    }
    return !(rider.Grounded && wet && !Floats);
}

bool RiderModel::MeetTriggers(ImaginedRider& rider, float z, std::span<const Sighting> near) const {
    // A stomp is a landing out of a dive. Diving is cleared only when grounded, since the exchange
    // is not reached otherwise.
    bool stomps = rider.Grounded && std::exchange(rider.Diving, false);
    float bounce = ShieldBounceHeight;
    // The game feels for triggers with a capsule that reaches a whole body's height up and down from the middle.
    const float height = HeightOf(rider);
    for (const Sighting& trigger : near) {
        const Box box(trigger, z - StartZ);
        if (IsSolid(trigger) || !box.Covers(rider.X, z, 0.3f) || box.Max.y < rider.Y - height / 2 - 0.22f ||
            box.Min.y > rider.Y + height * 1.5f + 0.38f) {
            continue;
        }
        const bool throws = trigger.What == Kind::Vent || (trigger.What == Kind::HiddenVent && stomps);
        // An arc that already ends at this vent's EndZ is its own, so the vent does not throw
        // again while the rider is still over it. Clearing stomps keeps the bounce or roll after
        // the loop from replacing the arc.
        if (throws && rider.ArcEndZ != trigger.EndZ) {
            stomps = false;
            Launch(rider, 0);
            rider.ArcStartY = rider.Y;
            rider.ArcStartZ = z;
            rider.ArcEndZ = trigger.EndZ;
            rider.ArcHeight = trigger.Height;
        } else if (trigger.What == Kind::Bubble && box.Min.z > rider.LastBubbleZ) {
            // Half the way up to the bubble's middle is added: with Height 3, the middle at 2 and
            // the soles at 1, the bounce is 3.5 high.
            Launch(rider, Movement.InitialBounceVelocity(trigger.Height + ((box.Min.y + box.Max.y) / 2 - rider.Y) / 2));
            rider.LiftLeft = BubbleSeconds;
            rider.LastBubbleZ = box.Min.z;
        } else if (trigger.What == Kind::Tarp) {
            // Replaces the shield's height, but has an effect only if this step is a stomp.
            bounce = Movement.BounceHeight;
        } else if (trigger.What == Kind::Prize && trigger.Min.z > rider.LastPrizeZ) {
            rider.Winnings += trigger.Worth;
            rider.LastPrizeZ = trigger.Min.z;
        }
    }
    if (stomps && bounce > 0) {
        Launch(rider, Movement.InitialBounceVelocity(bounce));
    } else if (stomps) {
        rider.RollLeft = Movement.RollForSeconds;
    }
    return true;
}

float RiderModel::HeightOf(const ImaginedRider& rider) const {
    return rider.RollLeft > 0 ? Movement.RollingHeight : Movement.StandingHeight;
}

} // namespace kestrel::drive
