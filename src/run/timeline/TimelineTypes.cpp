/*
 * Registers the timeline's assets, tracks, markers and components by type, and three providers
 * under names of their own.
 */
#include "run/timeline/TimelineTypes.h"

#include "run/flow/ConvertToEntity.h"
#include "run/timeline/TimelineComponents.h"
#include "run/timeline/TimelineConfig.h"
#include "run/timeline/TimelineMarkers.h"
#include "run/timeline/TimelineSystemEventProducer.h"
#include "run/timeline/TimelineTracks.h"

namespace kestrel::run {
namespace {

// Adds `Marker` to the entity after the base has converted the `TaggedAnimator`, so the two
// registrations below yield entities that a filter can tell apart. The override replaces the
// base's conversion, which is why it calls that first.
template <class Marker>
class TaggedAnimatorProvider : public MonoProvider<TaggedAnimator> {
public:
    void Convert(Entity entity, EcsWorld& world) override {
        MonoProvider::Convert(entity, world);
        world.GetOrAdd<Marker>(entity);
    }
};

} // namespace

void RegisterRunTimelineTypes(TypeRegistry& types) {
    types.Add<TimelineConfig, GameStateWrapper, UIScreenWrapper, TimelineSystemEventProducer, DataTagAnimator>();
    types.Add<KestrelAnimationTrack, KestrelCameraTrack>();
    types.Add<MarkerNotificationReceiver, KestrelAnimationTriggerMarker, KestrelAudioTriggerMarker,
              KestrelGlobalShaderMarker, KestrelTimelineLoopStartMarker, KestrelTimelineLoopEndMarker>();
    types.AddAs<TaggedAnimatorProvider<TimelineAnimator>>("AddTimelineAnimatorProvider");
    types.AddAs<TaggedAnimatorProvider<VfxAnimator>>("AddVfxAnimatorProvider");
    types.AddAs<MonoEventProvider<TimelineEvent>>("TimelineTrigger");
}

} // namespace kestrel::run
