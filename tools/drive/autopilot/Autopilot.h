#pragma once

#include "drive/autopilot/RoutePlanner.h"

namespace kestrel::drive {

/// Plays a run by swipes alone, from the colliders that lie ahead, and makes the gestures that the tutorial asks for.
/// It only reads the game, and reaches it through the touch input like any player.
class Autopilot {
public:
    /// Also goes out of its way for coins and secret stars, which takes more thought.
    bool SeeksPrizes = false;

    /// Call before each frame of a run, with the game's default world.
    void Play(EcsWorld& world);

private:
    /// True while the tutorial holds the game.
    bool FollowPrompt(EcsWorld& world);
    void PlanBeat(EcsWorld& world, Entity player);

    TrackSight _sight;
    Route _route;
    Move _dueMove = Move::None;
    int _beatsOnRoute = 0;
    bool _rested = true;
    float _beatSeconds = Infinity; ///< Game time since this beat began.
};

} // namespace kestrel::drive
