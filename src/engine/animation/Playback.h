#pragma once

#include "engine/base/FrameLoop.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::engine {

struct AnimationEvent;

/// A component that is advanced in the frame's animation or timeline phase while it is active and enabled.
class Playback : public Component {
public:
    void OnEnable() override;

protected:
    explicit Playback(FramePhase phase) : _phase(phase) {}

    virtual void Tick(const FrameTime& time) = 0;
    /// Makes the calls in order, for as long as this component lives.
    void Fire(const std::vector<AnimationEvent>& events);

private:
    friend class PlaybackList;

    FramePhase _phase;
    bool _listed = false;
    bool _fresh = false; ///< Not ticked since it was enabled.
};

} // namespace kestrel::engine
