/*
 * Turns frames of any length into whole fixed steps and smooths what is displayed. Time not yet
 * simulated waits in _accumulator; _beforeStep and _afterStep bracket the latest step, and _shown
 * is the blend of them given to the scene object. Each frame takes the blend back, runs the steps
 * that are due and then blends anew, so the steps do not build on a displayed position.
 */
#include "run/player/PlayerFixedTimestepSystem.h"

#include "core/ecs/EcsSystemsBuilder.h"
#include "core/ecs/SystemPhases.h"
#include "engine/physics/CharacterController.h"
#include "run/player/steps/CollisionSteps.h"
#include "run/player/steps/InteractionSteps.h"
#include "run/player/steps/MovementSteps.h"
#include "run/player/steps/PlayerStateStep.h"

namespace kestrel::run {

std::shared_ptr<EcsSystems> BuildPlayerSteps(EcsWorld& world, SharedData& shared, EcsSystemPtr levelMover,
                                             const PlayerStepConfigs& configs) {
    return EcsSystemsBuilderSimple(world, shared)
        .Add(std::move(levelMover))
        .Add<PlayerCommandsStep>(configs.Movement)
        .Add<PlayerVelocityHorizontalStep>(configs.Movement)
        .Add<PlayerVelocityForwardStep>(configs.Movement)
        .Add<PlayerVelocityVerticalStep>(configs.Movement)
        .Add<PlayerVelocityRewindStep>()
        .Add<PlayerMoveStep>(configs.Movement)
        .Add<PlayerTriggersStep>()
        .Add<PlayerInteractionStompableStep>()
        .Add<PlayerInteractionRewindStep>()
        .Add<PlayerInteractionTarpsStep>()
        .Add<PlayerInteractionBubbleStep>(configs.Stats)
        .Add<PlayerInteractionFixedJumpStep>()
        .Add<PlayerCollisionGatherStep>()
        .Add<PlayerCollisionAnalyzeStep>(configs.Movement)
        .Add<PlayerStateStep>(configs.Movement, configs.Audio, configs.Fx)
        .Build();
}

void PlayerFixedTimestepSystem::Init(EcsSystems&) {
    _subsystems->Init();
    const Entity player = World().FirstEntityWithComponent<Player, Character>();
    if (const auto& controller = World().GetOrFallback<Character>(player).Controller) {
        _body = controller->Object();
        _beforeStep = _afterStep = _shown = _body->Position();
    }
}

void PlayerFixedTimestepSystem::Run(EcsSystems&) {
    const float stepSeconds = _shared->Time.DeltaFixed;
    _accumulator += _shared->Time.Delta;
    const float due = std::floor(_accumulator / stepSeconds);
    const int steps = std::isfinite(due) ? TruncateToInt(due) : 0;
    // Carries the remainder over: at 1/120 s a step, a frame of 0.02 s is 2.4 steps, so two run
    // and 0.4 of a step stays.
    _accumulator = std::fmod(_accumulator, stepSeconds);

    ReturnToSimulation();
    for (int step = 0; step < steps; ++step) {
        _subsystems->Run();
        if (_body) {
            // However many steps ran, the pair ends up spanning just the last one. When none ran
            // it is kept, and only the blend factor grows.
            _beforeStep = std::exchange(_afterStep, _body->Position());
        }
    }
    if (_body) {
        // With 0.4 of a step left over, the object is placed 40% of the way from _beforeStep to
        // _afterStep.
        _shown = Lerp(_beforeStep, _afterStep, _accumulator / stepSeconds);
        _body->SetPosition(_shown);
    }
}

void PlayerFixedTimestepSystem::Destroy(EcsSystems&) {
    ReturnToSimulation();
    _body = nullptr;
    EcsSystemsExtensions::DestroyWithoutClear(*_subsystems);
}

void PlayerFixedTimestepSystem::ReturnToSimulation() {
    if (!_body) {
        return;
    }
    // Still standing at _shown means that nobody has moved the object since the blend was set.
    if (_body->Position() == _shown) {
        _body->SetPosition(_afterStep);
    } else {
        // Something else has placed the rider, and that holds.
        _beforeStep = _afterStep = _body->Position();
    }
}

} // namespace kestrel::run
