#pragma once

#include "run/player/PlayerComponents.h"
#include "run/player/steps/PlayerStep.h"
#include "run/score/StatsConfig.h"

/// The stages of the fixed step that find the triggers around the rider and react to them.
namespace kestrel::run {

/// Keeps the state of each trigger that the rider overlaps, and marks its entity on entry.
class PlayerTriggersStep final : public PlayerStep<Character, PlayerTriggersComponent> {
public:
    /// Solids and the rider's own capsule count, and what does not fit is not seen.
    static constexpr int ColliderQueryLimit = 8;

private:
    void Step(Entity player) override;
    void FindOverlaps(const CharacterController& controller, PlayerTriggersComponent& triggers);
    void MarkEntities(const PlayerTriggersComponent& triggers);

    EcsRunAfter<PlayerMoveStep> _after{this, EcsOrder::Optional};
};

/// A stomp enables the stompable object under it, once.
class PlayerInteractionStompableStep final : public PlayerStep<PlayerTriggersComponent> {
    void Step(Entity player) override;

    EcsRunBefore<PlayerInteractionFixedJumpStep, PlayerStateStep> _before{this};
    EcsRunAfter<PlayerTriggersStep> _after{this};
};

/// Switches rewinding on and off, and remembers the last checkpoint.
class PlayerInteractionRewindStep final : public PlayerStep<> {
    void Step(Entity player) override;

    EcsRunAfter<PlayerTriggersStep> _after{this};
};

class PlayerInteractionTarpsStep final : public PlayerStep<PlayerTriggersComponent> {
    void Step(Entity player) override;

    EcsRunAfter<PlayerTriggersStep> _after{this};
};

/// Marks a rider who has entered a bubble; the state step bounces him for as long as the mark lasts.
class PlayerInteractionBubbleStep final : public PlayerStep<PlayerTriggersComponent, Position> {
public:
    static constexpr float BounceTime = 0.05f;

    explicit PlayerInteractionBubbleStep(std::shared_ptr<StatsConfig> stats) : _stats(std::move(stats)) {}

private:
    void Step(Entity player) override;

    EcsRunAfter<PlayerInteractionTarpsStep> _after{this};
    std::shared_ptr<StatsConfig> _stats;
};

/// An enabled vent throws the rider along its arc, once.
class PlayerInteractionFixedJumpStep final : public PlayerStep<PlayerTriggersComponent> {
    void Step(Entity player) override;

    EcsRunAfter<PlayerTriggersStep> _after{this};
};

} // namespace kestrel::run
