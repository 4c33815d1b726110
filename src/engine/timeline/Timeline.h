#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/scene/SceneObject.h"

/// A timeline is a set of tracks on one clock, played by a Director. See docs/content/animation.md.
namespace kestrel::engine {

class Director;

/// A moment of a timeline about which receivers are told when playback passes it.
class TimelineMarker : public Asset {
public:
    double Time = 0;
    bool Retroactive = false; ///< Also fires when the time was set to beyond it.
    bool Once = true;         ///< Otherwise it fires again after the time was set back.
    KESTREL_FIELDS(Time, Retroactive, Once)
};

/// A component that hears the markers of a timeline (on the director's object) or of a track (on its binding's).
class IMarkerReceiver {
public:
    virtual ~IMarkerReceiver() = default;
    virtual void OnNotify(Director& origin, const TimelineMarker& marker) = 0;
};

/// The stretch of a track that one clip takes.
struct TimelineClip {
    double Start = 0;
    double Duration = 0;
    double EaseIn = 0;
    double EaseOut = 0;
    KESTREL_FIELDS(Start, Duration, EaseIn, EaseOut)

    [[nodiscard]] double End() const { return Start + Duration; }
    /// 0 outside the clip.
    [[nodiscard]] float WeightAt(double time) const;
    /// Makes this clip fade into the following one where they overlap.
    void CrossFadeInto(TimelineClip& next);
};

struct TrackFrame {
    double Time = 0;
    /// The time from which playback came; equal to `Time` when it was set rather than played.
    double From = 0;
    bool Starting = false;
    Ref<Destructible> Binding;
};

/// One playing of one track. It lets go of whatever it drives when it dies.
class TrackPlayer {
public:
    virtual ~TrackPlayer() = default;
    virtual void Evaluate(const TrackFrame& frame) = 0;
};

class TimelineTrack : public Asset {
public:
    std::vector<std::shared_ptr<TimelineMarker>> Markers;
    KESTREL_FIELDS(Markers)

    [[nodiscard]] virtual double EndTime() const { return 0; }
    /// What the track drives unless the director binds it to something else.
    [[nodiscard]] virtual Ref<Destructible> DefaultBinding(SceneObject&) const { return {}; }
    /// Null for a track that only carries markers.
    [[nodiscard]] virtual std::unique_ptr<TrackPlayer> CreatePlayer() const { return nullptr; }
};

class Timeline : public Asset {
public:
    double Duration = 0;
    std::vector<std::shared_ptr<TimelineTrack>> Tracks;
    std::vector<std::shared_ptr<TimelineMarker>> Markers;
    KESTREL_FIELDS(Duration, Tracks, Markers)

    template <class T>
    [[nodiscard]] std::vector<T*> TracksOf() const {
        std::vector<T*> found;
        for (const std::shared_ptr<TimelineTrack>& track : Tracks) {
            if (T* match = dynamic_cast<T*>(track.get())) {
                found.push_back(match);
            }
        }
        return found;
    }

    void OnLoaded() override;
};

} // namespace kestrel::engine
