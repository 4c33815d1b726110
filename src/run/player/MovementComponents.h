#pragma once

#include "run/flow/RunEvents.h"
#include "run/player/CharacterCollision.h"
#include "run/player/Lanes.h"

/// The rider's movement, as components of the player entity. The presence of a state's component is the state;
/// MovementHelper knows which states exclude which. Every `Duration` is the seconds spent in the state so far.
namespace kestrel::run {

enum class ChunkEnvironmentFlags;

struct Player {};

/// Of the feet, which rest one skin width above the ground.
struct Position {
    float X = 0;
    float Y = 0;
    float Z = 0;

    [[nodiscard]] static Position From(Vec3 vector) { return {vector.x, vector.y, vector.z}; }
    operator Vec3() const { return {X, Y, Z}; }
};

struct Velocity {
    float Horizontal = 0;
    float Vertical = 0;
    float Forward = 0;

    [[nodiscard]] static Velocity From(Vec3 vector) { return {vector.x, vector.y, vector.z}; }
    operator Vec3() const { return {Horizontal, Vertical, Forward}; }
};

struct Speed {
    float Actual = 0;
    float Normalized = 0; ///< 0 at the starting speed, 1 at the top speed.
    float Unmapped = 0;   ///< Before the speed curve.
};

/// The body and its contact with the ground.
struct Character {
    Ref<CharacterController> Controller;
    Ref<RunnerCharacterControllerCollider> Collisions;
    bool IsGrounded = false;
    int GroundLayer = 0; ///< Of whatever is below, however far; -1 for nothing.
    Bounds GroundBounds;
    float GroundedDuration = 0;
    float AirborneDuration = 0;
};

struct Jumping {
    float Duration = 0;
    float InitialVelocity = 0;
};

struct Diving {
    float Duration = 0;
    float InitialVelocity = 0;
};

struct Rolling {
    float Duration = 0;
    float TotalDuration = 0;
};

struct Stomping {
    float Duration = 0;
    float TotalDuration = 0;
};

struct Tricking {
    float Duration = 0;
    float TotalDuration = 0;
    int Combo = 0;
};

/// Following a fixed arc.
struct Curving {
    float Duration = 0;
    float Progress = 0;
    float Height = 0;
    float StartY = 0;
    float StartZ = 0;
    float EndZ = 0;
    float EndZReal = 0; ///< Where gravity takes over: `EndZ`, or the apex of a half arc.
};

enum class StumbleSide { Left = -1, None = 0, Right = 1 };
enum class StumbleDepth { Back = -1, None = 0, Front = 1 };
enum class StumbleHeight { Low = -1, Middle = 0, High = 1 };

struct Stumbling {
    float Duration = 0;
    float TotalDuration = 0;
    bool IsFlinch = false; ///< Against the edge of the track.
    StumbleSide Side = StumbleSide::None;
    StumbleDepth Depth = StumbleDepth::None;
    StumbleHeight Height = StumbleHeight::Middle;
    int ColliderInstanceId = 0; ///< Of the object hit; -1 for none.
};

struct Rewinding {
    Vec3 Destination;
    float Speed = 0;
    float Duration = 0;
    float TotalDuration = 0;
};

struct RewindEnabled {};

struct RewindCheckpoint {
    Vec3 Position;
};

struct Dying {
    float Duration = 0;
    bool Recoverable = false; ///< A shield or a board may still absorb it.
    bool Died = false;        ///< The death has been reported.
    HitData Hit;
    run::DeathReason DeathReason = DeathReason::None;
};

struct Reviving {};

struct PlayerHeightCap {
    float CurrentCap = 0;
    ChunkEnvironmentFlags EnvironmentFlags{};
};

/// The ground below is water.
struct PlayerWaterComponent {
    float WaterGroundedTime = 0;
    bool RevivingFromWater = false;
};

struct PlayerOnTarpInteractionComponent {
    PackedEntity Tarp;
};

struct PlayerOnTarpBounceComponent {
    PackedEntity Tarp;
};

struct PlayerBubbleBounceComponent {
    float Time = 0; ///< Left.
    float JumpHeight = 0;
};

/// Asks for a jump out of the water onto the nearest solid ground.
struct PlayerJumpToGroundComponent {};

// Commands of the game, always carried out by the next fixed step.

struct ForceLane {
    int Lane = 0;
};

struct ForceJump {
    float Velocity = 0;
};

struct ForceRoll {
    float Duration = 0;
};

struct ForceStomp {
    float Duration = 0;
};

struct ForceRewind {};

// Wishes of the player, carried out by the next fixed step if the rules still allow them.

struct TryLane {
    Lanes::Direction Direction = Lanes::Direction::None;
};

struct TryJump {
    float Velocity = 0;
};

struct TryRoll {
    float Duration = 0;
};

struct TryDive {
    float Velocity = 0;
};

struct TryTrick {
    float Duration = 0;
};

} // namespace kestrel::run
