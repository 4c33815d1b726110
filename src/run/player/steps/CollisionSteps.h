#pragma once

#include "run/player/PlayerComponents.h"
#include "run/player/steps/PlayerStep.h"

/// The stages of the fixed step that decide what the solid hits of a move mean.
namespace kestrel::run {

/// Moves the hits of this step from the rider's collider to his entity.
class PlayerCollisionGatherStep final : public PlayerStep<Character, PlayerCollisionsComponent> {
    void Step(Entity player) override;

    EcsRunAfter<PlayerMoveStep> _after{this};
};

/// A bump from the side sends the rider back to his lane, a glancing hit makes him stumble, and a head-on hit or a
/// second stumble starts his death. One hit can match several rules.
class PlayerCollisionAnalyzeStep final : public TunedPlayerStep<Position, PlayerCollisionsComponent, Character> {
public:
    using TunedPlayerStep::TunedPlayerStep;

private:
    enum class CollisionKind { Normal, Fatal, Flinch };

    struct Collision {
        HitData Hit;
        CollisionKind Kind = CollisionKind::Normal;
        StumbleSide Side = StumbleSide::None;
        StumbleDepth Depth = StumbleDepth::None;
        StumbleHeight Height = StumbleHeight::Middle;
    };

    enum class Outcome { Nothing, Stumble, Death };

    void Step(Entity player) override;
    void AddLaneBound(const PlayerLaneComponent& lane);
    void AddFrontCollisions(const HitData& hit, Lanes::Direction moving, bool grounded);
    void AddSideCollisions(const HitData& hit, Lanes::Direction moving);
    [[nodiscard]] Outcome Judge(Entity player, const Collision& collision) const;
    void Stumble(Entity player, const Collision& collision);

    EcsRunAfter<PlayerCollisionGatherStep> _after{this};
    std::vector<Collision> _buffer;
};

} // namespace kestrel::run
