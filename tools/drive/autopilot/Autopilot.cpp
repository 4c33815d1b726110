/*
 * Steers the rider with scripted swipes, deciding once per beat of game time. Play runs each frame
 * and first gives way to a tutorial prompt, a death or a rewind; otherwise it counts time and lets
 * PlanBeat run when a beat is over. PlanBeat looks at the track, tests the remaining route against
 * a RiderModel, searches anew if needed and puts the next move in _dueMove. Play then swipes that
 * move a little later in the same beat.
 */
#include "drive/autopilot/Autopilot.h"

#include "engine/base/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "run/flow/GameIntent.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/player/MovementComponents.h"
#include "run/triggers/TutorialComponents.h"

namespace kestrel::drive {

namespace {

using namespace run;

constexpr int BeatsBetweenSearches = 3;
// Half a step is taken off both limits so that rounding in the summed frame times cannot delay
// them by a frame. At 60 frames a second a beat ends at 0.0917 s, which the sixth frame passes
// with 0.1 s, and the swipe is due at 0.025 s, which the second frame passes with 0.033 s.
constexpr float HalfStep = RiderModel::StepSeconds / 2;
constexpr float BeatSeconds = RoutePlanner::StepsPerBeat * RiderModel::StepSeconds - HalfStep;
constexpr float SwipeSeconds = 2 * RiderModel::StepSeconds - HalfStep;

void Swipe(Move move) {
    // The order must follow that of Move from Left on: Up is 3, less Left, which is 1, gives index
    // 2.
    constexpr SwipeDirection Directions[] = {SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Up,
                                             SwipeDirection::Down};
    if (move != Move::None) {
        PerGame<Input>().ScriptSwipe(Directions[static_cast<int>(move) - static_cast<int>(Move::Left)]);
    }
}

Move MoveOf(Gesture gesture) {
    switch (gesture) {
    case Gesture::Left:
        return Move::Left;
    case Gesture::Right:
        return Move::Right;
    case Gesture::Up:
        return Move::Up;
    case Gesture::Down:
        return Move::Down;
    default:
        return Move::None;
    }
}

ImaginedRider Imagine(EcsWorld& world, Entity player) {
    const Position& feet = world.Get<Position>(player);
    const Character& body = world.Get<Character>(player);
    const PlayerLaneComponent& lane = world.Get<PlayerLaneComponent>(player);
    const Rolling& roll = world.GetOrFallback<Rolling>(player);
    const Curving& arc = world.GetOrFallback<Curving>(player);
    // Heights in the model are those of the soles, so the skin width comes off the position and
    // off the arc's start alike.
    const float skin = body.Controller->SkinWidth;
    // Once the rider has stopped changing lanes, his X is set to the exact lane center.
    // RiderModel::Apply compares the two for equality and would refuse a lane change over the
    // smallest deviation.
    const int target = Lanes::NearestWithinBounds(lane.IsMoving ? lane.Target : lane.Current);
    return {
        .X = lane.IsMoving ? feet.X : Lanes::Center(target),
        .Y = feet.Y - skin,
        .VerticalSpeed = body.IsGrounded ? -1 : world.Get<Velocity>(player).Vertical,
        .Lane = target,
        .Grounded = body.IsGrounded,
        .Diving = world.Has<Diving>(player),
        .RollLeft = roll.TotalDuration - roll.Duration,
        .LiftLeft = world.GetOrFallback<PlayerBubbleBounceComponent>(player).Time,
        .ArcStartY = arc.StartY - skin,
        .ArcStartZ = arc.StartZ,
        .ArcEndZ = arc.EndZ,
        .ArcHeight = arc.Height,
    };
}

/// Whatever stands behind a lesson is left to its prompt.
bool IsLessonNext(std::span<const Sighting> sightings, Vec3 feet) {
    const Sighting* next = nullptr;
    for (const Sighting& sighting : sightings) {
        // Only what spans the rider's x and rises above his feet counts, which leaves out the
        // floor he stands on. Prizes do not block the way, so they cannot hide a lesson.
        const bool inTheWay = sighting.Min.x < feet.x && feet.x < sighting.Max.x && sighting.Max.y > feet.y &&
                              sighting.What != Sighting::Kind::Prize;
        if (inTheWay && (!next || sighting.Min.z < next->Min.z)) {
            next = &sighting;
        }
    }
    return next && next->What == Sighting::Kind::Lesson;
}

} // namespace

void Autopilot::Play(EcsWorld& world) {
    const Entity player = world.FirstEntityWithComponent<Player, Position, Speed, Character, PlayerLaneComponent>();
    // FollowPrompt makes gestures as well as giving an answer, so its place here matters: it needs
    // a player to exist, and it runs even if he is dying or rewinding. The infinite beat time
    // makes the first free frame plan at once instead of waiting for a beat to pass.
    if (player == NoEntity || FollowPrompt(world) || world.Has<Dying>(player) || world.Has<Rewinding>(player)) {
        _route.clear();
        _dueMove = Move::None;
        _beatSeconds = Infinity;
        return;
    }
    _beatSeconds += PerGame<FrameTime>().Delta;
    if (_beatSeconds >= BeatSeconds) {
        _beatSeconds = 0;
        PlanBeat(world, player);
    }
    // The exchange empties _dueMove, so a move is swiped once and the remaining frames of the beat
    // pass Move::None, which does nothing.
    if (_beatSeconds >= SwipeSeconds) {
        Swipe(std::exchange(_dueMove, Move::None));
    }
}

bool Autopilot::FollowPrompt(EcsWorld& world) {
    const auto* wait =
        world.Find<GameTimeScaleCurveComponent>(world.FirstEntityWithComponent<GameTimeScaleCurveComponent>());
    if (!wait || !wait->ResetWithGesture) {
        return false;
    }
    // No gesture is made before the curve has run its full duration. From then on it is repeated
    // each frame for as long as the game keeps waiting.
    if (wait->CurrentTime >= wait->Duration && wait->TimeScaleResetGesture == Gesture::SingleTap) {
        PerGame<Input>().ScriptKey("Space");
    } else if (wait->CurrentTime >= wait->Duration) {
        Swipe(MoveOf(wait->TimeScaleResetGesture));
    }
    return true;
}

void Autopilot::PlanBeat(EcsWorld& world, Entity player) {
    const Position& feet = world.Get<Position>(player);
    const std::vector<Sighting> sightings = _sight.Look(world, feet, SeeksPrizes);
    // With a lesson next, the route is dropped and no move is planned, so that the rider arrives
    // at the prompt without a swipe of his own.
    if (IsLessonNext(sightings, feet)) {
        _route.clear();
        return;
    }
    const RiderModel model{
        .Movement = *world.FirstComponentOrThrow<GameIntent>().Movement,
        .StartZ = feet.Z,
        .Speed = world.Get<Speed>(player).Actual,
        .ShieldBounceHeight = world.GetOrFallback<PlayerBouncyShield>(player).BounceHeight,
        .Floats = world.Has<PlayerWaterComponent>(player) && world.Get<Character>(player).IsGrounded,
    };
    const RoutePlanner planner(model, sightings, Imagine(world, player), _rested);
    // Prizes come into sight without making the route unsafe, so a seeker thinks again as its route wears on.
    if (!planner.IsSafe(_route) || (SeeksPrizes && ++_beatsOnRoute >= BeatsBetweenSearches)) {
        _beatsOnRoute = 0;
        _route = planner.Search();
    }
    _dueMove = _route.empty() ? Move::None : _route.front();
    _rested = _dueMove == Move::None;
    if (!_route.empty()) {
        // Drops the beat that is now being played, so that index 0 is again the current beat when
        // IsSafe reads the route next time.
        _route.pop_front();
    }
}

} // namespace kestrel::drive
