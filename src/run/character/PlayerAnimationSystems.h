#pragma once

#include "engine/ecs/Ecs.h"
#include "run/character/CharacterComponents.h"
#include "run/character/CharacterConfigs.h"
#include "run/effects/FxConfig.h"

namespace kestrel::run {

/// Samples the movement components into the PlayerAnimationValuesComponent.
class PlayerMovementAnimationValuesSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;

private:
    void SampleMovement(Entity player, PlayerAnimationValuesComponent& values);
    void SampleMishaps(Entity player, PlayerAnimationValuesComponent& values);

    EcsFilter<PlayerAnimationValuesComponent, Character, Position, Velocity, Speed> _players{this};
};

/// Turns those values into animator parameters and effects. After a death it leaves the animator as the death left it.
class PlayerAnimationSystem final : public IEcsRunSystem, public IEcsDestroySystem {
public:
    PlayerAnimationSystem(std::shared_ptr<PlayerAnimationConfig> playerAnimationConfig,
                          std::shared_ptr<FxConfig> fxConfig)
        : _playerAnimationConfig(std::move(playerAnimationConfig)), _fxConfig(std::move(fxConfig)) {}

    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;

    /// Clears every trigger and zeroes every other parameter.
    static void ResetAnimator(Animator& animator);

private:
    using Values = PlayerAnimationValuesComponent;

    void AnimateMovement(const Values& values, Animator& animator) const;
    void AnimateDeath(const Values& values, Animator& animator, EventComponent<FxEvent>& effects) const;
    void AnimateStumble(const Values& values, Animator& animator, EventComponent<FxEvent>& effects) const;
    void AnimateBoard(const Values& values, Animator& animator);

    std::shared_ptr<PlayerAnimationConfig> _playerAnimationConfig;
    std::shared_ptr<FxConfig> _fxConfig;
    int _boardLayerIndex = -1;
    EcsFilter<PlayerAnimationValuesComponent, PlayerReferencesComponent> _players{this};
};

} // namespace kestrel::run
