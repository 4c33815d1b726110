#pragma once

#include "run/flow/SharedData.h"

/// What happens when the rider has triggered a level object that carries a small payload.
namespace kestrel::run {

/// Pushes a trigger's event, once.
class PushEventTriggerSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class TriggerDestroySystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems&) override;
};

class TutorialStepSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class StompedSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// Starts the slow motion of a triggered object.
class TutorialTimeScaleInteractSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems&) override;
};

/// Follows the slow motion's curve in real time, and ends it with the curve or with the gesture being taught.
class TutorialGestureTimeScaleSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems&) override;

private:
    void End(Entity game);

    EcsShared<SharedData> _shared{this};
};

} // namespace kestrel::run
