/*
 * Drives the tracks of a timeline from a clock and tells receivers about the markers it passes.
 * `Play` builds a fresh graph of track players and sorted cues and shows the first frame; each
 * `Tick` then moves the time, evaluates the tracks and fires the markers, in that order. Receivers
 * may stop or restart the director, so `Tick` holds its own reference to the graph and compares it
 * with `_graph` to notice this.
 */
#include "engine/timeline/Director.h"

#include "engine/animation/PoseBinding.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/EngineLog.h"
#include "engine/base/StableSort.h"
#include "engine/base/Strings.h"
#include "engine/timeline/Tracks.h"

namespace kestrel::engine {

struct Director::Graph {
    struct Cue {
        const TimelineTrack* Track; ///< Null for a marker of the timeline itself.
        const TimelineMarker* Marker;
        bool Fired = false;
    };

    // Owns the timeline during playback, so the raw pointers in the cues stay valid when
    // `Timeline` is reassigned.
    std::shared_ptr<engine::Timeline> Source;
    std::vector<std::unique_ptr<TrackPlayer>> Players; ///< One for each track.
    std::vector<Cue> Cues;                             ///< By rising time.
    // Stays true until a tick with a positive delta, so the evaluation in `Play` does not use it
    // up.
    bool Starting = true;
};

void Director::Play() {
    Stop();
    if (!Timeline) {
        return;
    }
    Prewarm();
    _graph = std::make_shared<Graph>(Timeline);
    for (const auto& marker : Timeline->Markers) {
        _graph->Cues.push_back({nullptr, marker.get()});
    }
    for (const auto& track : Timeline->Tracks) {
        // A null player is stored as well, because `EvaluateTracks` pairs players and tracks by
        // index.
        _graph->Players.push_back(track->CreatePlayer());
        for (const auto& marker : track->Markers) {
            _graph->Cues.push_back({track.get(), marker.get()});
        }
    }
    // `Tick` stops at the first cue beyond its time, which relies on this order.
    StableSort(_graph->Cues, [](const Graph::Cue& cue) { return cue.Marker->Time; });
    Evaluate();
}

void Director::Prewarm() {
    for (std::size_t i = 0; Timeline && i < Timeline->Tracks.size(); ++i) {
        // Targets that are already bound are kept, so a binding set before `Play` wins over the
        // track's default.
        if (const TimelineTrack& track = *Timeline->Tracks[i]; !Binding(track)) {
            SetBinding(track, track.DefaultBinding(Object()));
        }
    }
}

void Director::Stop() {
    _graph.reset();
    _time = 0;
}

void Director::SetTime(double time) {
    _time = std::max(time, 0.0);
}

void Director::Evaluate() {
    if (const std::shared_ptr<Graph> graph = _graph) {
        EvaluateTracks(*graph, _time);
    }
}

void Director::SetBinding(const TimelineTrack& track, const Ref<Destructible>& target) {
    std::erase_if(_bindings, [&](const auto& binding) { return binding.first == &track; });
    _bindings.emplace_back(&track, target);
}

Ref<Destructible> Director::Binding(const TimelineTrack& track) const {
    const auto found = std::ranges::find_if(_bindings, [&](const auto& binding) { return binding.first == &track; });
    return found != _bindings.end() ? found->second : nullptr;
}

void Director::EvaluateTracks(Graph& graph, double from) {
    // Copied once, so that the tracks of one frame agree on the time even if a player changes it.
    const double time = _time;
    for (std::size_t i = 0; i < graph.Players.size(); ++i) {
        if (graph.Players[i]) {
            const TrackFrame frame{time, from, graph.Starting, Binding(*graph.Source->Tracks[i])};
            LogFailure([&] { graph.Players[i]->Evaluate(frame); });
        }
    }
}

void Director::Tick(const FrameTime& time) {
    const std::shared_ptr<Graph> graph = _graph;
    if (!graph) {
        return;
    }
    const float delta = Clock == DirectorUpdateMode::Manual     ? 0
                        : Clock == DirectorUpdateMode::GameTime ? time.Delta
                                                                : time.UnscaledDelta;
    const double from = _time;
    const double to = _time = std::min(from + delta, graph->Source->Duration);
    EvaluateTracks(*graph, from);
    // A manual or paused director still shows its pose above, but fires no markers and does not
    // stop at the end.
    if (delta <= 0) {
        return;
    }
    const bool starting = std::exchange(graph->Starting, false);
    for (Graph::Cue& cue : graph->Cues) {
        const TimelineMarker& marker = *cue.Marker;
        if (marker.Time > to || _graph != graph) {
            break;
        }
        // The interval excludes its start: from 1.0 to 1.5 a marker at 1.5 fires, while one at 1.0
        // belonged to the tick before. The first step has no tick before it, so it includes its
        // start.
        const bool passed = marker.Time > from || (starting && marker.Time == from);
        // A fired cue fires again when time is set back and passes it, unless it is `Once`. An
        // unfired `Retroactive` one also fires after being skipped: with the time set from 0 to 5,
        // a marker at 3 fires at the next step.
        if (cue.Fired ? passed && !marker.Once : passed || marker.Retroactive) {
            cue.Fired = true;
            Notify(cue.Track, marker);
        }
    }
    // Reads `_time` again, since a receiver may have set it back, and then playback goes on.
    if (_graph == graph && _time >= graph->Source->Duration) {
        Stop();
    }
}

void Director::Notify(const TimelineTrack* track, const TimelineMarker& marker) {
    // A track's marker goes to the object its target belongs to, and is dropped when the target is
    // no component; the timeline's own go to the director's object.
    const Ref<Component> listener = track ? Binding(*track).As<Component>() : Ref<Component>(this);
    if (!listener) {
        return;
    }
    for (const Ref<IMarkerReceiver>& receiver : listener->Object().GetComponents<IMarkerReceiver>()) {
        if (receiver) {
            LogFailure([&] { receiver->OnNotify(*this, marker); });
        }
    }
}

void Director::OnEnable() {
    Playback::OnEnable();
    if (PlayOnAwake) {
        Play();
    }
}

void Director::Check() const {
    if (!Timeline || !Timeline->Address().empty()) {
        return;
    }
    for (const AnimationTrack* track : Timeline->TracksOf<AnimationTrack>()) {
        // Compares the exact type, so tracks of a derived class are left out.
        if (typeid(*track) != typeid(AnimationTrack)) {
            continue;
        }
        const Ref<SceneObject> target =
            track->Target.empty() ? Ref<SceneObject>(Object()) : Object().Find(track->Target);
        if (!target) {
            throw ContentException(fmt::format("there is no object {}", Strings::Quote(track->Target)));
        }
        for (const AnimationTrack::Entry& entry : track->Clips) {
            if (entry.Clip->Address().empty()) {
                PoseBinding::Verify(*target, *entry.Clip);
            }
        }
    }
}

void RegisterTimelineTypes(TypeRegistry& types) {
    types.Add<Timeline, AnimationTrack, SignalTrack, SignalReceiver, Director>();
}

} // namespace kestrel::engine
