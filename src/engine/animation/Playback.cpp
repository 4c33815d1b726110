/*
 * Keeps a list of enabled playbacks and ticks each in its own frame phase. OnEnable adds to the
 * list, the phase subscriptions walk it, and Settle, in the Cameras phase, gives fresh animation
 * playbacks a first tick and drops inactive ones. Fire works apart from the list and sends events
 * to scene objects.
 */
#include "engine/animation/Playback.h"

#include "engine/animation/AnimationClip.h"
#include "engine/base/EngineLog.h"

namespace kestrel::engine {

class PlaybackList {
public:
    void Add(Playback& playback) {
        playback._fresh = true;
        // Settle clears _listed for what it drops, so enabling a playback again lists it anew, but
        // never twice.
        if (!std::exchange(playback._listed, true)) {
            _playbacks.emplace_back(playback);
        }
    }

private:
    /// By index, because a tick may enable further playbacks.
    void Tick(FramePhase phase, const FrameTime& time, bool onlyFresh) {
        for (std::size_t i = 0; i < _playbacks.size(); ++i) {
            Playback* playback = _playbacks[i].Get();
            // The phase and activity tests come first, so a playback that is passed over stays
            // fresh.
            if (playback && playback->_phase == phase && playback->IsActiveAndEnabled() &&
                (std::exchange(playback->_fresh, false) || !onlyFresh)) {
                LogFailure([&] { playback->Tick(time); });
            }
        }
    }

    /// What a signal or a late update has just switched on must not be drawn in its resting pose.
    void Settle() {
        Tick(FramePhase::Animation, FrameTime(), true);
        std::erase_if(_playbacks, [](const Ref<Playback>& playback) {
            return !playback || !(playback->_listed = playback->IsActiveAndEnabled());
        });
    }

    Subscription TickIn(FramePhase phase) {
        return PerGame<FrameLoop>().On(phase, [this, phase] { Tick(phase, PerGame<FrameTime>(), false); });
    }

    std::vector<Ref<Playback>> _playbacks;
    Subscription _animation = TickIn(FramePhase::Animation);
    Subscription _timeline = TickIn(FramePhase::Timeline);
    Subscription _settle = PerGame<FrameLoop>().On(FramePhase::Cameras, [this] { Settle(); });
};

void Playback::OnEnable() {
    PerGame<PlaybackList>().Add(*this);
}

void Playback::Fire(const std::vector<AnimationEvent>& events) {
    for (const AnimationEvent& event : events) {
        // An earlier call may have destroyed this component, and Object() is needed below.
        if (IsDestroyed()) {
            return;
        }
        const Ref<SceneObject> target = event.Target.empty() ? Ref<SceneObject>(Object()) : Object().Find(event.Target);
        if (target) {
            LogFailure([&] { target->Send(event.Call, event.Arg); });
        }
    }
}

} // namespace kestrel::engine
