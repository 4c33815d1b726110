/*
 * Turns animation clips into overlays on an Animator and signals into calls on components. Loading
 * an animation track sorts its clips and fills in their durations and cross-fades, which its
 * player then relies on in each Evaluate. Signals are copied into the track's markers at load, and
 * SignalReceiver picks them out again when it is notified.
 */
#include "engine/timeline/Tracks.h"

#include "engine/animation/Animator.h"
#include "engine/base/EngineLog.h"
#include "engine/base/StableSort.h"

namespace kestrel::engine {
namespace {

class AnimationTrackPlayer final : public TrackPlayer {
public:
    explicit AnimationTrackPlayer(const AnimationTrack& track) : _track(track) {}
    ~AnimationTrackPlayer() override { Release(); }

    void Evaluate(const TrackFrame& frame) override {
        // The binding may differ from one frame to the next, so the former Animator is cleared
        // before the new one, or none, is taken.
        if (const Ref<Animator> bound = frame.Binding.As<Animator>(); bound != _animator) {
            Release();
            _animator = bound;
        }
        if (!_animator) {
            return;
        }
        std::vector<AnimationEvent> passed;
        _overlays.clear();
        for (const AnimationTrack::Entry& entry : _track.Clips) {
            // A clip that ended within this frame shows its last pose once.
            const double time = frame.From < entry.End() ? std::min(frame.Time, entry.End()) : frame.Time;
            // Without eases, a clip ending at 2 in a frame from 1.9 to 2.1 is sampled at 2 and
            // weighs 1; the next frame starts from 2.1 and gets 0.
            if (const float weight = entry.WeightAt(time); weight > 0) {
                _overlays.push_back({entry.Clip, entry.Clip->Wrap(time - entry.Start), weight});
            }
            // When the time was set rather than played, `From` equals `Time` and no events are
            // collected.
            if (time > frame.From) {
                const double from = frame.From - entry.Start;
                if (time >= entry.Start && frame.From <= entry.End()) {
                    // A negative `from` means that playback entered the clip during this frame, so
                    // the range is cut to begin at 0.
                    entry.Clip->CollectEvents(std::max(from, 0.0), time - entry.Start, frame.Starting || from < 0,
                                              passed);
                }
            }
        }
        // Overlays are laid one on another, so in a cross-fade the outgoing clip must stay solid underneath.
        if (_overlays.size() > 1) {
            // Clips are sorted by Start, so the front overlay is the earliest one. A lone overlay
            // keeps its weight and can still ease.
            _overlays.front().Weight = 1;
        }
        _animator->SetOverlays(this, _overlays);
        if (_animator) {
            // Fired only after the loop and the new overlays, so that handlers run once the walk
            // over the clips is done.
            _animator->Fire(passed);
        }
    }

private:
    void Release() {
        if (_animator) {
            _animator->SetOverlays(this, {});
        }
    }

    // Held by reference, so the track must outlive its player.
    const AnimationTrack& _track;
    Ref<Animator> _animator;
    std::vector<ClipOverlay> _overlays;
};

} // namespace

void AnimationTrack::OnLoaded() {
    // Sorting comes first because only neighbours are cross-faded below.
    StableSort(Clips, &Entry::Start);
    for (std::size_t i = 0; i < Clips.size(); ++i) {
        if (!Clips[i].Clip) {
            throw ContentException("an entry of the track has no clip");
        }
        // Must precede the cross-fade, which needs the End of both this clip's predecessor and
        // itself to be settled.
        if (Clips[i].Duration <= 0) {
            Clips[i].Duration = Clips[i].Clip->Length;
        }
        if (i > 0) {
            Clips[i - 1].CrossFadeInto(Clips[i]);
        }
    }
}

double AnimationTrack::EndTime() const {
    // The last clip to start need not be the last to end: 0 to 10 and 2 to 4 give 10.
    return Clips.empty() ? 0 : std::ranges::max_element(Clips, {}, &Entry::End)->End();
}

Ref<Destructible> AnimationTrack::DefaultBinding(SceneObject& director) const {
    const Ref<SceneObject> target = Target.empty() ? Ref<SceneObject>(director) : director.Find(Target);
    return target ? target->GetOrAddComponent<Animator>() : nullptr;
}

std::unique_ptr<TrackPlayer> AnimationTrack::CreatePlayer() const {
    return std::make_unique<AnimationTrackPlayer>(*this);
}

void SignalReceiver::OnNotify(Director&, const TimelineMarker& marker) {
    const auto* signal = dynamic_cast<const TimelineSignal*>(&marker);
    // Markers of other kinds are passed over silently; only a signal that nothing takes is logged.
    if (signal && !Object().Send(signal->Call, signal->Arg)) {
        EngineLog::Error("timeline", fmt::format("Nothing on {} answers to {}", Object().Path(), signal->Call));
    }
}

Ref<Destructible> SignalTrack::DefaultBinding(SceneObject& director) const {
    return director.GetComponentInChildren<SignalReceiver>();
}

void SignalTrack::OnLoaded() {
    for (const TimelineSignal& signal : Signals) {
        // Markers added after Timeline::OnLoaded has run would be neither sorted nor counted in
        // its length.
        Markers.push_back(std::make_shared<TimelineSignal>(signal));
    }
}

} // namespace kestrel::engine
