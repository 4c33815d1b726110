#pragma once

#include "engine/ecs/Ecs.h"

// Small systems that move the scenery; the components in ArtComponents.h say what each does.
namespace kestrel::run {

class AnimatorSpeedSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class MotionSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class PhasedRotatorSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class TriggeredAnimationSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class TriggeredParticleSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class TriggeredPlayerVFXSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

} // namespace kestrel::run
