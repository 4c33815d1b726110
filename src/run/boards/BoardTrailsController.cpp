/*
 * Plays one or both of the board's trails according to the rider's state. SetState stores the
 * state and applies its config, while SetParticleSystemsActive mutes or restores the trails
 * without touching the stored state. Both end in SetTrailType, which restarts the two particle
 * systems.
 */
#include "run/boards/BoardTrailsController.h"

#include "core/logging/Logs.h"

namespace kestrel::run {

void BoardTrailsController::SetState(State state) {
    // The trails restart only on a change, so a caller may repeat the same state each frame
    // without clearing them.
    if (std::exchange(_state, state) != state) {
        const StateConfig config = GetStateConfig(state);
        _front->StartLifetime = config.LifeTime;
        _back->StartLifetime = config.LifeTime;
        SetTrailType(config.Type);
    }
}

void BoardTrailsController::SetParticleSystemsActive(bool active) {
    SetTrailType(active ? GetStateConfig(_state).Type : TrailType::None);
}

void BoardTrailsController::SetTrailAnchors(const Ref<SceneObject>& front, const Ref<SceneObject>& back) {
    _front->Object().SetParent(front, false);
    _back->Object().SetParent(back, false);
}

BoardTrailsController::StateConfig BoardTrailsController::GetStateConfig(State state) const {
    const auto found = std::ranges::find(Configs, state, &StateConfig::State);
    if (found == Configs.end()) {
        Logs::Default().ErrorFormat("No Trail Config was found for state {0}.", EnumName(state));
        return {};
    }
    return *found;
}

void BoardTrailsController::SetTrailType(TrailType type) {
    const auto restart = [](ParticleSystem& trail, bool wanted) {
        trail.Clear();
        wanted ? trail.Play() : trail.Pause();
    };
    // With Back, the front trail is cleared and paused while the back one plays; with None, both
    // are.
    restart(*_front, type == TrailType::BackAndFront);
    restart(*_back, type != TrailType::None);
}

} // namespace kestrel::run
