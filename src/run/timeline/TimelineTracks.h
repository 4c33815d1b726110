#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/timeline/Tracks.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

/// Drives the animator that is registered under its tag, and nothing while there is none.
class KestrelAnimationTrack : public AnimationTrack {
public:
    DataTag AnimatorTag;
    KESTREL_FIELDS_AFTER(AnimationTrack, AnimatorTag)

    [[nodiscard]] Ref<Destructible> DefaultBinding(SceneObject&) const override { return {}; }
};

struct KestrelVirtualCameraShot : TimelineClip {
    std::string DisplayName;
    DataTag VirtualCameraTag;
    KESTREL_FIELDS_AFTER(TimelineClip, DisplayName, VirtualCameraTag)

    Ref<engine::VirtualCamera> VirtualCamera; ///< Filled in by the timeline system.
};

/// Shows its shots in place of the choice of the CameraBrain that it is bound to.
class KestrelCameraTrack : public TimelineTrack {
public:
    std::vector<KestrelVirtualCameraShot> Clips;
    KESTREL_FIELDS_AFTER(TimelineTrack, Clips)

    /// From `A` to `B`; an empty camera stands for the brain's own choice.
    struct Mix {
        Ref<VirtualCamera> A;
        Ref<VirtualCamera> B;
        float WeightB = 1;
    };
    [[nodiscard]] Mix MixAt(double time) const;

    [[nodiscard]] double EndTime() const override;
    [[nodiscard]] std::unique_ptr<TrackPlayer> CreatePlayer() const override;
    void OnLoaded() override;
};

} // namespace kestrel::run
