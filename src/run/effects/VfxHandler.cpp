/*
 * Runs the particle systems of an effect as one. Where the effect ends itself, Stop only begins a
 * wait that ForceStop closes, and a Play in between is remembered instead of carried out.
 */
#include "run/effects/VfxHandler.h"

#include "engine/particles/ParticleSystem.h"

namespace kestrel::run {

void VfxHandler::OnFieldsRead() {
    if (_particleSystems.empty()) {
        _particleSystems = Object().GetComponentsInChildren<ParticleSystem>(true);
    }
}

void VfxHandler::Init(bool useEnable, bool waitForDisable) {
    _useEnable = useEnable;
    _waitForDisable = waitForDisable;
    _waitingForStop = false;
}

void VfxHandler::Play() {
    // Outside a wait this clears the mark, so that a later ForceStop halts the effect.
    _playWhileWaitingForStop = _waitingForStop;
    if (_waitingForStop) {
        return;
    }
    if (_useEnable) {
        Object().SetActive(true);
    }
    for (const Ref<ParticleSystem>& particles : _particleSystems) {
        particles->Play();
    }
}

void VfxHandler::Stop() {
    if (_waitForDisable) {
        _waitingForStop = true;
        // A stop overrides a play remembered earlier in the wait: Stop, Play, Stop, ForceStop ends
        // in Halt, while Stop, Play, ForceStop lets the effect run on.
        _playWhileWaitingForStop = false;
    } else {
        Halt();
    }
}

void VfxHandler::ForceStop() {
    _waitingForStop = false;
    // The remembered play is used up here, or the effect could never be ended again.
    if (!std::exchange(_playWhileWaitingForStop, false)) {
        Halt();
    }
}

void VfxHandler::Halt() {
    if (_useEnable) {
        Object().SetActive(false);
    }
    for (const Ref<ParticleSystem>& particles : _particleSystems) {
        particles->Stop();
    }
}

} // namespace kestrel::run
