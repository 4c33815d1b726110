/*
 * Drives the art components, with whatever must last between frames kept in the components and not
 * in the systems. One system sets animator rates from the rider's speed, one advances timed
 * motions, and one turns props from the game's total time. The other three share `ForEachFired`
 * and react to an entity only if they run while its state is `Fired`. A reaction that concerns the
 * rider is pushed as an effect event and is played later by FxEventListenerSystem.
 */
#include "run/effects/ArtSystems.h"

#include "engine/particles/ParticleSystem.h"
#include "run/effects/ArtComponents.h"
#include "run/effects/VfxEventListener.h"
#include "run/flow/SharedData.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/player/MovementComponents.h"

namespace kestrel::run {
namespace {

constexpr AnimatorId SpeedParam = "Speed";

template <class Reaction>
void ForEachFired(EcsWorld& world, const auto& react) {
    for (const Entity entity : world.Filter<FireStateComponent, Reaction>()) {
        if (world.Get<FireStateComponent>(entity).State == FireState::Fired) {
            react(world.Get<Reaction>(entity));
        }
    }
}

} // namespace

// Without a rider the pace is 0, so animators still get the value of their curve at 0 instead of
// keeping an old rate. The same value goes into the "Speed" parameter.
void AnimatorSpeedSystem::Run(EcsSystems&) {
    const Entity player = World().Filter<Player, Speed>().First();
    const float pace = player != NoEntity ? World().Get<Speed>(player).Normalized : 0;
    for (const Entity entity : World().Filter<AnimatorComponent>()) {
        if (const AnimatorComponent& animated = World().Get<AnimatorComponent>(entity); animated.Animator) {
            animated.Animator->Speed = animated.Curve.Evaluate(pace);
            animated.Animator->SetFloat(SpeedParam, animated.Animator->Speed);
        }
    }
}

void MotionSystem::Run(EcsSystems& systems) {
    for (const Entity entity : World().Filter<MotionComponent>()) {
        MotionComponent& motion = World().Get<MotionComponent>(entity);
        // Tested before the time is added, so `Finished` lasts for one pass. With a duration of
        // 0.5 and steps of 0.2, `OnUpdate` gets 0.4, 0.8 and, clamped from 1.2, 1; the fourth pass
        // retires the motion without a call. A duration of 0 never reaches the division below.
        if (motion.T >= motion.Duration) {
            motion.State = MotionState::Retired;
            continue;
        }
        motion.T += systems.Shared<SharedData>().Time.Delta;
        motion.State = MotionState::Updating;
        if (motion.OnUpdate) {
            motion.OnUpdate(Clamp01(motion.T / motion.Duration));
        }
        if (motion.T >= motion.Duration) {
            motion.State = MotionState::Finished;
        }
    }
}

void PhasedRotatorSystem::Run(EcsSystems&) {
    const double time = PerGame<FrameTime>().Total;
    for (const Entity entity : World().Filter<PhasedRotatorComponent>()) {
        PhasedRotatorComponent& prop = World().Get<PhasedRotatorComponent>(entity);
        // The depth is taken once from the root, so later movement of the root leaves the phase
        // alone. A negative x scale gives -1, which reverses the turn in a mirrored chunk.
        if (prop.SpawnZ < 0 && prop.Root) {
            prop.SpawnZ = prop.Root->LocalPosition().z;
            prop.ScaleZ = Sign(prop.Root->WorldScale().x);
        }
        if (prop.Rotator) {
            // Wrapped in double precision: after an hour a float angle visibly stutters.
            const auto angle = static_cast<float>(WrapDegrees(time * prop.RotationSpeed + prop.SpawnZ * prop.Phase));
            // One turn about the upright, the same as `Euler({0, angle, 0})` for a third of its sines.
            prop.Rotator->SetLocalRotation(glm::angleAxis(glm::radians(prop.ScaleZ * angle), axis::Up));
        }
    }
}

void TriggeredAnimationSystem::Run(EcsSystems&) {
    ForEachFired<TriggeredAnimatorComponent>(World(), [](const TriggeredAnimatorComponent& reaction) {
        if (reaction.Animator) {
            reaction.Animator->SetTrigger(reaction.Trigger);
        }
    });
}

void TriggeredParticleSystem::Run(EcsSystems&) {
    ForEachFired<TriggeredParticleComponent>(World(), [](const TriggeredParticleComponent& reaction) {
        if (reaction.ParticleSystem) {
            reaction.ParticleSystem->Play();
        }
    });
}

void TriggeredPlayerVFXSystem::Run(EcsSystems&) {
    ForEachFired<TriggeredPlayerVFXComponent>(World(), [this](const TriggeredPlayerVFXComponent& reaction) {
        if (reaction.VFX) {
            PushPlayerFx(World(), {reaction.VFX, true});
        }
    });
}

} // namespace kestrel::run
