/*
 * Blends the camera shots of a timeline track and hands the result to a `CameraBrain` as an
 * override. `OnLoaded` sets up the cross-fades between shots, `MixAt` reduces the shots at one
 * moment to two cameras and a weight, and the mixer made by `CreatePlayer` passes that on at each
 * evaluation.
 */
#include "run/timeline/TimelineTracks.h"

#include "engine/camera/CameraBrain.h"

namespace kestrel::run {
namespace {

class KestrelVirtualCameraTrackMixer final : public TrackPlayer {
public:
    explicit KestrelVirtualCameraTrackMixer(const KestrelCameraTrack& track) : _track(track) {}
    ~KestrelVirtualCameraTrackMixer() override {
        if (_brain) {
            _brain->ReleaseCameraOverride(_overrideId);
        }
    }

    void Evaluate(const TrackFrame& frame) override {
        const Ref<SceneObject> object = frame.Binding.As<SceneObject>();
        _brain = object ? object->GetComponent<CameraBrain>() : frame.Binding.As<CameraBrain>();
        if (_brain) {
            const KestrelCameraTrack::Mix mix = _track.MixAt(frame.Time);
            _overrideId = _brain->SetCameraOverride(_overrideId, mix.A, mix.B, mix.WeightB);
        }
    }

private:
    const KestrelCameraTrack& _track;
    Ref<CameraBrain> _brain;
    int _overrideId = -1;
};

} // namespace

KestrelCameraTrack::Mix KestrelCameraTrack::MixAt(double time) const {
    const auto active = [time](const KestrelVirtualCameraShot& shot) {
        return shot.VirtualCamera && shot.WeightAt(time) > 0;
    };
    const auto first = std::ranges::find_if(Clips, active);
    if (first == Clips.end()) {
        return {};
    }
    if (const auto second = std::find_if(first + 1, Clips.end(), active); second != Clips.end()) {
        // The shot that has been running for longer is the one on its way out.
        const float weight = second->WeightAt(time);
        // With the second shot started at 0, the first at 4 and the second's weight at 0.25, the
        // mix goes from the second to the first with weight 0.75.
        return second->Start <= first->Start ? Mix{second->VirtualCamera, first->VirtualCamera, 1 - weight}
                                             : Mix{first->VirtualCamera, second->VirtualCamera, weight};
    }
    const float weight = first->WeightAt(time);
    // A lone shot blends with the brain's own choice. For one that starts at 2 and lasts 4, a
    // weight of 0.25 at 5.5 lies past the middle and gives 0.75 towards the empty camera; at 2.5
    // it gives 0.25 towards the shot.
    const bool fadingOut = weight < 1 && time - first->Start > first->Duration / 2;
    return fadingOut ? Mix{first->VirtualCamera, {}, 1 - weight} : Mix{{}, first->VirtualCamera, weight};
}

double KestrelCameraTrack::EndTime() const {
    return Clips.empty() ? 0 : std::ranges::max_element(Clips, {}, &TimelineClip::End)->End();
}

std::unique_ptr<TrackPlayer> KestrelCameraTrack::CreatePlayer() const {
    return std::make_unique<KestrelVirtualCameraTrackMixer>(*this);
}

void KestrelCameraTrack::OnLoaded() {
    for (KestrelVirtualCameraShot& earlier : Clips) {
        for (KestrelVirtualCameraShot& later : Clips) {
            // The strict comparison leaves out a shot paired with itself and shots that start
            // together.
            if (earlier.Start < later.Start) {
                earlier.CrossFadeInto(later);
            }
        }
    }
}

} // namespace kestrel::run
