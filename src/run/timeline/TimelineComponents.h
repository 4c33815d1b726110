#pragma once

#include "run/timeline/TimelineEvents.h"

namespace kestrel::run {

/// A stretch of a timeline that repeats until it is skipped, in seconds.
struct TimelineLoop {
    int Id = 0;
    double StartTime = 0;
    double EndTime = 0;
};

/// A timeline that is playing or has played.
struct TimelineComponent {
    std::shared_ptr<engine::Timeline> Timeline;
    DataTag Tag;
    Ref<engine::Director> Director;
    std::vector<TimelineLoop> Loops;
    std::optional<TimelineLoop> ActiveLoop;
    bool SpawnedFromPool = false; ///< The director's object belongs to whoever asked for the timeline.
    std::vector<OverrideTag> OverrideTags;

    void AutoReset();
};

/// As a component, a request to register the animator; the timeline system deletes the entity.
struct TaggedAnimator {
    DataTag Tag;
    Ref<engine::Animator> Animator;
    KESTREL_FIELDS(Tag, Animator)
};
struct TimelineAnimator {};
struct VfxAnimator {};

/// The animators that timelines may drive.
struct TimelineAnimatorsComponent {
    std::vector<TaggedAnimator> Animators;
};

/// Names the animator of a model for animation tracks.
class DataTagAnimator : public Component {
public:
    gamedata::DataTag DataTag;
    Ref<engine::Animator> Animator;
    KESTREL_FIELDS(DataTag, Animator)
};

} // namespace kestrel::run
