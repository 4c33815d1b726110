#pragma once

#include "drive/autopilot/TrackSight.h"
#include "run/player/PlayerMovementConfig.h"

#include <span>

namespace kestrel::drive {

enum class Move { None, Left, Right, Up, Down };

/// What the autopilot expects of the rider at one moment. Progress along the track is the same for every route.
struct ImaginedRider {
    float X = 0;
    float Y = 0; ///< Of the soles.
    float VerticalSpeed = 0;
    int Lane = 0; ///< Where it is or is going.
    bool Grounded = true;
    bool Diving = false;
    float RollLeft = 0;
    float LiftLeft = 0;    ///< Seconds for which a bubble still pushes.
    float LastBubbleZ = 0; ///< Bubbles up to here have burst.
    float ArcStartY = 0;
    float ArcStartZ = 0;
    float ArcEndZ = 0; ///< 0 outside a vent's arc.
    float ArcHeight = 0;
    float LastPrizeZ = 0; ///< Pickups up to here are taken or missed.
    float Winnings = 0;
};

/// A simple likeness of the rider's movement among boxes. It is stricter than the game: a stumble counts as a crash.
struct RiderModel {
    static constexpr float StepSeconds = 1.0f / 60;

    const run::PlayerMovementConfig& Movement;
    float StartZ = 0;
    float Speed = 0;
    float ShieldBounceHeight = 0; ///< 0 without a shield.
    bool Floats = false;          ///< Water counts as a floor.

    /// False when the game would refuse the move.
    bool Apply(ImaginedRider& rider, Move move) const;
    /// Moves the rider through one step that ends at `z`. False for a crash.
    bool Step(ImaginedRider& rider, float z, std::span<const Sighting> near) const;

private:
    bool MeetSolids(ImaginedRider& rider, float z, float lastY, std::span<const Sighting> near) const;
    bool MeetTriggers(ImaginedRider& rider, float z, std::span<const Sighting> near) const;
    [[nodiscard]] float HeightOf(const ImaginedRider& rider) const;
};

} // namespace kestrel::drive
