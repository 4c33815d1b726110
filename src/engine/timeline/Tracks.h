#pragma once

#include "engine/timeline/Timeline.h"

namespace kestrel::engine {

/// Lays clips over the Animator that it is bound to; by default the one on `Target`, which is added if need be.
class AnimationTrack : public TimelineTrack {
public:
    struct Entry : TimelineClip {
        std::shared_ptr<AnimationClip> Clip;
        KESTREL_FIELDS_AFTER(TimelineClip, Clip)
    };

    std::string Target; ///< Below the director's object; empty for that object itself.
    std::vector<Entry> Clips;
    KESTREL_FIELDS_AFTER(TimelineTrack, Target, Clips)

    [[nodiscard]] double EndTime() const override;
    [[nodiscard]] Ref<Destructible> DefaultBinding(SceneObject& director) const override;
    [[nodiscard]] std::unique_ptr<TrackPlayer> CreatePlayer() const override;
    void OnLoaded() override;
};

/// A marker that calls a method by name.
class TimelineSignal : public TimelineMarker {
public:
    std::string Call;
    Json Arg;
    KESTREL_FIELDS_AFTER(TimelineMarker, Call, Arg)
};

/// Hands the signals of the tracks bound to it to the components of its object.
class SignalReceiver : public Component, public IMarkerReceiver {
public:
    void OnNotify(Director& origin, const TimelineMarker& marker) override;
};

/// Signals for a SignalReceiver; by default the first one on or below the director's object.
class SignalTrack : public TimelineTrack {
public:
    std::vector<TimelineSignal> Signals;
    KESTREL_FIELDS_AFTER(TimelineTrack, Signals)

    [[nodiscard]] Ref<Destructible> DefaultBinding(SceneObject& director) const override;
    void OnLoaded() override;
};

} // namespace kestrel::engine
