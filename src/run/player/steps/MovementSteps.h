#pragma once

#include "run/player/steps/PlayerStep.h"

/// The first half of the fixed step: from commands to a velocity, and from that to a new position.
namespace kestrel::run {

/// Carries out the game's commands, then those of the player's wishes that the rules still allow.
class PlayerCommandsStep final : public TunedPlayerStep<> {
public:
    using TunedPlayerStep::TunedPlayerStep;

private:
    void Step(Entity player) override;
    void RunCommands(Entity player);
    void RunWishes(Entity player);

    EcsRunBefore<PlayerMoveStep> _before{this};
};

/// Crosses a lane over a fixed length of track, so that it is quicker the faster the rider runs.
class PlayerVelocityHorizontalStep final : public TunedPlayerStep<Position, Velocity, PlayerLaneComponent> {
public:
    using TunedPlayerStep::TunedPlayerStep;

private:
    void Step(Entity player) override;

    EcsRunBefore<PlayerMoveStep> _before{this};
    EcsRunAfter<PlayerCommandsStep> _after{this};
};

class PlayerVelocityForwardStep final : public TunedPlayerStep<Speed, Velocity> {
public:
    using TunedPlayerStep::TunedPlayerStep;

private:
    void Step(Entity player) override;

    EcsRunBefore<PlayerMoveStep> _before{this};
    EcsRunAfter<PlayerCommandsStep> _after{this};
};

/// Gravity, or whatever keeps the rider on a fixed arc.
class PlayerVelocityVerticalStep final : public TunedPlayerStep<Velocity, Position> {
public:
    using TunedPlayerStep::TunedPlayerStep;

private:
    void Step(Entity player) override;

    EcsRunBefore<PlayerMoveStep> _before{this};
    EcsRunAfter<PlayerCommandsStep> _after{this};
};

/// Replaces the velocity by a straight flight to the checkpoint.
class PlayerVelocityRewindStep final : public PlayerStep<Velocity, Position, Rewinding> {
    void Step(Entity player) override;

    EcsRunBefore<PlayerMoveStep> _before{this};
    EcsRunAfter<PlayerVelocityHorizontalStep, PlayerVelocityForwardStep, PlayerVelocityVerticalStep> _after{this};
};

/// Moves the controller and looks at the ground below.
class PlayerMoveStep final : public TunedPlayerStep<Velocity, Position, Character> {
public:
    using TunedPlayerStep::TunedPlayerStep;

private:
    void Step(Entity player) override;
    void ProbeGround(Entity player, Character& character, Vec3 feet);
};

} // namespace kestrel::run
