#pragma once

#include "engine/scene/SceneObject.h"

namespace kestrel::engine {
class ParticleSystem;
} // namespace kestrel::engine

namespace kestrel::run {

/// Starts and stops the visual effect on whose root it sits.
class VfxHandler : public Component {
public:
    /// With `useEnable` the object is switched on and off too. With `waitForDisable` a stop leaves it to the effect
    /// to end, by calling ForceStop.
    void Init(bool useEnable, bool waitForDisable);
    void Play();
    void Stop();
    /// Ends the wait; the effect goes on if it was played again meanwhile.
    void ForceStop();

    /// Without a list of its own it takes every particle system on and below its object.
    KESTREL_FIELDS(_particleSystems, _useEnable, _waitForDisable)
    KESTREL_METHODS(&VfxHandler::Play, &VfxHandler::Stop, &VfxHandler::ForceStop)
    void OnFieldsRead() override;

private:
    void Halt();

    std::vector<Ref<ParticleSystem>> _particleSystems;
    bool _useEnable = false;
    bool _waitForDisable = false;
    bool _waitingForStop = false;
    bool _playWhileWaitingForStop = false;
};

} // namespace kestrel::run
