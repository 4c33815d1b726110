#pragma once

#include "run/player/steps/PlayerStep.h"

namespace kestrel::run {

struct AudioConfig;
class FxConfig;
class FxEventObject;

/// The last stage of the fixed step: ends the movement states that are over, and decides what a landing, a bubble and
/// water do to the rider. What follows from them it leaves as commands for the next step.
class PlayerStateStep final : public TunedPlayerStep<Character> {
public:
    PlayerStateStep(std::shared_ptr<PlayerMovementConfig> config, std::shared_ptr<AudioConfig> audioConfig,
                    std::shared_ptr<FxConfig> fxConfig);

private:
    void Step(Entity player) override;
    /// Ages a state of fixed length, and removes it when its time is up.
    template <class State>
    void Advance(Entity player);
    void AdvanceStumble(Entity player);
    void AdvanceArc(Entity player);
    void AdvanceDive(Entity player);
    void AdvanceJump(Entity player);
    void BounceOnTarp(Entity player, PackedEntity tarp);
    void BounceOnBubble(Entity player);
    void Stomp(Entity player);
    void Play(Entity player, const std::shared_ptr<FxEventObject>& effect);
    void MeetWater(Entity player, PlayerWaterComponent& water);
    [[nodiscard]] bool IsStandingInWater(Entity player) const;

    EcsRunAfter<PlayerTriggersStep, PlayerInteractionTarpsStep, PlayerCollisionAnalyzeStep> _after{this};
    std::shared_ptr<AudioConfig> _audioConfig;
    std::shared_ptr<FxConfig> _fxConfig;
};

} // namespace kestrel::run
