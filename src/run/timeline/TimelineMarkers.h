#pragma once

#include "core/audio/AudioDataAsset.h"
#include "engine/animation/Animator.h"
#include "engine/ecs/EcsWorld.h"
#include "engine/timeline/Timeline.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

struct SharedData;

class KestrelAnimationTriggerMarker : public TimelineMarker {
public:
    std::string TriggerName;
    KESTREL_FIELDS_AFTER(TimelineMarker, TriggerName)
};

class KestrelAudioTriggerMarker : public TimelineMarker {
public:
    std::shared_ptr<AudioDataAsset> Audio;
    KESTREL_FIELDS_AFTER(TimelineMarker, Audio)
};

/// Blends to the look `Tag`, or with `DisableOverride` back to the district's own.
class KestrelGlobalShaderMarker : public TimelineMarker {
public:
    DataTag Tag;
    float BlendTime = 0;
    bool DisableOverride = false;
    KESTREL_FIELDS_AFTER(TimelineMarker, Tag, BlendTime, DisableOverride)
};

/// Unlike the others, the markers of a loop fire on every pass unless they say otherwise.
class TimelineLoopMarker : public TimelineMarker {
public:
    DataTag LoopId;
    KESTREL_FIELDS_AFTER(TimelineMarker, LoopId)

    TimelineLoopMarker() { Once = false; }
};
class KestrelTimelineLoopStartMarker : public TimelineLoopMarker {};
class KestrelTimelineLoopEndMarker : public TimelineLoopMarker {};

/// Carries out the game's markers. Before `InitEcs` only animation triggers act.
class MarkerNotificationReceiver : public Component, public IMarkerReceiver {
public:
    void InitEcs(EcsWorld& world, SharedData& shared);
    void OnNotify(Director& origin, const TimelineMarker& marker) override;

private:
    SharedData* _shared = nullptr;
    EcsWorld* _world = nullptr;
};

} // namespace kestrel::run
