#pragma once

#include "engine/animation/Playback.h"
#include "engine/timeline/Timeline.h"

namespace kestrel::engine {

/// The clock of a director. The audio clock runs in real time; a manual director moves only when its time is set.
enum class DirectorUpdateMode { DSPClock, GameTime, UnscaledGameTime, Manual };
BOOST_DESCRIBE_ENUM(DirectorUpdateMode, DSPClock, GameTime, UnscaledGameTime, Manual)

/// Plays a timeline and stops at its end, or when it is disabled. However long a frame is, every marker that it
/// passes fires, in order.
class Director : public Playback {
public:
    std::shared_ptr<engine::Timeline> Timeline; ///< A change takes effect at the next Play.
    DirectorUpdateMode Clock = DirectorUpdateMode::GameTime;
    bool PlayOnAwake = false; ///< Whenever it is enabled.
    KESTREL_FIELDS(Timeline, Clock, PlayOnAwake)

    Director() : Playback(FramePhase::Timeline) {}

    /// Starts from the beginning and shows the first pose at once.
    void Play();
    void Stop();
    [[nodiscard]] bool IsPlaying() const { return _graph != nullptr; }
    [[nodiscard]] double Time() const { return _time; }
    /// Playback goes on from there; the markers in between do not fire.
    void SetTime(double time);
    /// Shows the current time now.
    void Evaluate();
    /// Resolves what the tracks drive without playing, so that a later Play finds it ready.
    void Prewarm();

    /// An animator, a signal receiver or whatever else the track drives. May be changed while playing.
    void SetBinding(const TimelineTrack& track, const Ref<Destructible>& target);
    [[nodiscard]] Ref<Destructible> Binding(const TimelineTrack& track) const;

    KESTREL_METHODS(&Director::Play, &Director::Stop)
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void Check() const override;

private:
    struct Graph;

    void Tick(const FrameTime& time) override;
    void EvaluateTracks(Graph& graph, double from);
    void Notify(const TimelineTrack* track, const TimelineMarker& marker);

    std::shared_ptr<Graph> _graph; ///< Shared, because a signal may stop or restart the director that sends it.
    std::vector<std::pair<const TimelineTrack*, Ref<Destructible>>> _bindings;
    double _time = 0;
};

class TypeRegistry;
void RegisterTimelineTypes(TypeRegistry& types);

} // namespace kestrel::engine
