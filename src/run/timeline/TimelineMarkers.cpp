/*
 * Turns the markers that a timeline passes into effects. Animator triggers are set directly on the
 * receiver's own object, loop markers become requests in the shared data, looks are blended
 * through GlobalShaderHelper, and sounds become new entities. All but the animator triggers need
 * InitEcs to have been called first.
 */
#include "run/timeline/TimelineMarkers.h"

#include "run/audio/AudioComponents.h"
#include "run/flow/SharedData.h"
#include "run/looks/GlobalShaderHelper.h"
#include "run/timeline/TimelineEvents.h"
#include "run/triggers/TriggerComponents.h"

namespace kestrel::run {

void MarkerNotificationReceiver::InitEcs(EcsWorld& world, SharedData& shared) {
    // Only pointers are kept, so the world and the shared data must outlive the notifications.
    _world = &world;
    _shared = &shared;
}

void MarkerNotificationReceiver::OnNotify(Director&, const TimelineMarker& marker) {
    if (const auto* trigger = dynamic_cast<const KestrelAnimationTriggerMarker*>(&marker)) {
        if (const Ref<Animator> animator = Object().GetComponentInChildren<Animator>()) {
            animator->SetTrigger(trigger->TriggerName);
        }
    }
    if (!_world) {
        return;
    }
    if (const auto* start = dynamic_cast<const KestrelTimelineLoopStartMarker*>(&marker)) {
        _shared->TimelineEvents.Push(TimelineLoopEvent{start->LoopId, TimelineLoopEvent::EventType::Start});
    } else if (const auto* end = dynamic_cast<const KestrelTimelineLoopEndMarker*>(&marker)) {
        // Reaching the end marker asks for another round; SkipToEnd is not sent from here.
        _shared->TimelineEvents.Push(TimelineLoopEvent{end->LoopId, TimelineLoopEvent::EventType::Loop});
    } else if (const auto* look = dynamic_cast<const KestrelGlobalShaderMarker*>(&marker)) {
        if (look->DisableOverride) {
            GlobalShaderHelper(*_world).BlendToClearOverride(look->BlendTime);
        } else {
            GlobalShaderHelper(*_world).BlendToOverride(look->Tag, look->BlendTime);
        }
    } else if (const auto* sound = dynamic_cast<const KestrelAudioTriggerMarker*>(&marker)) {
        const Entity entity = _world->NewEntity();
        // Nothing here keeps the entity, so DeleteAfterUse leaves its removal to whoever uses the
        // component.
        _world->Add(entity, AudioComponent{.AudioAsset = sound->Audio, .Emitter = Object(), .DeleteAfterUse = true});
        _world->Add<EnabledComponent>(entity);
    }
}

} // namespace kestrel::run
