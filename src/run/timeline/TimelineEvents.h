#pragma once

#include "engine/animation/Animator.h"
#include "engine/ecs/Entity.h"
#include "engine/timeline/Director.h"
#include "gamedata/DataTag.h"

// Requests to the TimelineSystem. They go into `SharedData::TimelineEvents`, which that system empties.
namespace kestrel::run {

struct SharedData;

/// For one playing, the animation tracks tagged `Base` drive the animator registered as `Override`.
struct OverrideTag {
    DataTag Base;
    DataTag Override;
    KESTREL_FIELDS(Base, Override)
};

/// Plays the configured timeline of `Tag`, or that of `Director` when one is given.
struct TimelineEvent {
    PackedEntity Entity; ///< Carries the timeline if it lives; otherwise a new entity does.
    DataTag Tag;
    bool PreWarm = false; ///< Prepares the timeline without playing it.
    Ref<engine::Director> Director;
    std::vector<OverrideTag> OverrideTags;
    KESTREL_FIELDS(Tag, PreWarm, Director, OverrideTags)

    void Push(SharedData& shared) const;
};

struct TimelineLoopEvent {
    enum class EventType { Start, Loop, SkipToEnd };

    DataTag Id;
    EventType Type = EventType::Start;
};

struct DestroyTimelineEvent {
    gamedata::DataTag DataTag;
};

struct AddTimelineAnimatorEvent {
    DataTag Tag;
    Ref<engine::Animator> Animator;
};

struct ReplaceTimelineAnimatorEvent {
    DataTag Tag;
    Ref<engine::Animator> Animator;
};

struct RemoveTimelineAnimatorEvent {
    DataTag Tag;
};

} // namespace kestrel::run
