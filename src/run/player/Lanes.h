#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Math.h"
#include "engine/scene/Layers.h"

namespace kestrel::run {

/// The three lanes, -1, 0 and 1 from left to right.
struct Lanes {
    enum class Direction { Left = -1, None = 0, Right = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(Direction, Left, None, Right)

    static constexpr float Width = 3;
    static constexpr int IndexMin = -1;
    static constexpr int IndexMax = 1;
    static constexpr int IndexNone = std::numeric_limits<int>::min();
    /// The steps from the first lane to the last.
    static constexpr int Count = IndexMax - IndexMin;

    [[nodiscard]] static constexpr bool IsWithinBounds(int lane) { return lane >= IndexMin && lane <= IndexMax; }
    [[nodiscard]] static constexpr bool IsOutsideBounds(int lane) { return !IsWithinBounds(lane); }
    [[nodiscard]] static constexpr int NearestWithinBounds(int lane) { return std::clamp(lane, IndexMin, IndexMax); }
    [[nodiscard]] static constexpr float Center(int lane) { return static_cast<float>(lane) * Width; }
    /// The left edge of a lane belongs to it. Not clamped.
    [[nodiscard]] static int FromPosition(float x) { return FloorToInt((x + Width / 2) / Width); }
    [[nodiscard]] static int FromPosition(Vec3 position) { return FromPosition(position.x); }

    [[nodiscard]] static constexpr Direction Opposite(Direction direction) {
        return static_cast<Direction>(-static_cast<int>(direction));
    }
    [[nodiscard]] static constexpr Direction DirectionOf(float number) {
        return number < 0 ? Direction::Left : number > 0 ? Direction::Right : Direction::None;
    }
    [[nodiscard]] static constexpr float Distance(Direction direction, float laneChangeDistance) {
        return static_cast<float>(direction) * laneChangeDistance;
    }
};

/// The rider's lane and the change under way. `Target` may lie outside the track until the lane bound is hit.
struct PlayerLaneComponent {
    bool IsMoving = false;
    bool IsForced = false; ///< Imposed by the game; a swipe cannot turn it back.
    int Current = 0;       ///< Where the change started.
    int Target = 0;
    Lanes::Direction Direction = Lanes::Direction::None;
    float Distance = 0; ///< To the centre of `Target`.
    float Progress = 0; ///< 0 a lane or more away from it, 1 on it.

    [[nodiscard]] static PlayerLaneComponent Unmoving(int lane) { return {.Current = lane, .Target = lane}; }
    [[nodiscard]] static PlayerLaneComponent MoveDirectionFrom(const PlayerLaneComponent& from,
                                                               Lanes::Direction direction);
    /// Turns a change under way back by one lane.
    [[nodiscard]] static PlayerLaneComponent MoveOpposite(const PlayerLaneComponent& from);
    [[nodiscard]] static PlayerLaneComponent ForcedMoveTo(const PlayerLaneComponent& from, int targetLane);

    /// Stops in that lane.
    void Reset(int lane);
    /// Measures what is left of a change from the rider's x.
    void Update(float x);
};

struct GroundLayers {
    static constexpr int Ground = Layers::Ground;
    static constexpr int Water = Layers::Water;
    static constexpr LayerMask Combined = LayerMask::Of(Ground, Water);
};

} // namespace kestrel::run
