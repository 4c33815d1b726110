/*
 * Starts, loops and removes timelines as other code asks through the shared `TimelineEvents`. The
 * init systems only push requests; `TimelineSystem::Run` carries them out, registering animators
 * first, then starting timelines, then applying a loop event and last destroying by tag. Each
 * timeline lives in a `TimelineComponent` that holds its director, loops and tag overrides, while
 * the animators sit in one shared registry. Bindings are renewed whenever an animator is
 * registered, so animators and timelines may arrive in either order. `TimelineCleanupSystem` drops
 * both at the end.
 */
#include "run/timeline/TimelineSystems.h"

#include "engine/base/ScopeExit.h"
#include "engine/camera/CameraBrain.h"
#include "gamedata/DataTags.h"
#include "run/camera/CameraComponents.h"
#include "run/character/CharacterComponents.h"
#include "run/flow/GameIntent.h"
#include "run/flow/SharedData.h"
#include "run/timeline/TimelineMarkers.h"
#include "run/timeline/TimelineSystemEventProducer.h"
#include "run/timeline/TimelineTracks.h"

namespace kestrel::run {
namespace {

// An end marker closes the loops that were read before it and carry its id, so a start has to
// precede its end in `Markers`. A start `A` at 2 followed by an end `A` at 5 gives a loop from 2
// to 5.
void ReadLoops(const Timeline& timeline, std::vector<TimelineLoop>& loops) {
    for (const std::shared_ptr<TimelineMarker>& marker : timeline.Markers) {
        if (const auto* start = dynamic_cast<const KestrelTimelineLoopStartMarker*>(marker.get())) {
            loops.push_back({.Id = start->LoopId, .StartTime = start->Time});
        } else if (const auto* end = dynamic_cast<const KestrelTimelineLoopEndMarker*>(marker.get())) {
            for (TimelineLoop& loop : loops) {
                if (DataTag(loop.Id) == end->LoopId) {
                    loop.EndTime = end->Time;
                }
            }
        }
    }
}

void ApplyLoopEvent(const TimelineLoopEvent& event, TimelineComponent& timeline) {
    if (!timeline.Director) {
        return;
    }
    Director& director = *timeline.Director;
    const auto firstLoop = [&](const auto& fits) -> std::optional<TimelineLoop> {
        const auto found = std::ranges::find_if(timeline.Loops, fits);
        return found != timeline.Loops.end() ? std::optional(*found) : std::nullopt;
    };
    switch (event.Type) {
    case TimelineLoopEvent::EventType::Start:
        if (const auto named = firstLoop([&](const TimelineLoop& loop) { return DataTag(loop.Id) == event.Id; })) {
            timeline.ActiveLoop = named;
        }
        break;
    case TimelineLoopEvent::EventType::Loop:
        if (timeline.ActiveLoop) {
            director.SetTime(timeline.ActiveLoop->StartTime);
        }
        break;
    case TimelineLoopEvent::EventType::SkipToEnd:
        // Leaving a loop also clears it, so a later `Loop` request no longer rewinds. With loops 2
        // to 5 and 6 to 9 and the time at 3, an active first loop jumps to 5; with none active,
        // the first loop still ahead is the second, and the time jumps to 9.
        if (const auto active = std::exchange(timeline.ActiveLoop, std::nullopt)) {
            director.SetTime(active->EndTime);
        } else if (const auto next =
                       firstLoop([&](const TimelineLoop& loop) { return loop.StartTime > director.Time(); })) {
            director.SetTime(next->EndTime);
        }
        break;
    }
}

void RemoveTimeline(EcsWorld& world, Entity entity) {
    if (const Ref<Director> director = world.Get<TimelineComponent>(entity).Director) {
        // The object lasts until the end of the frame, and must send no signal until then.
        director->Stop();
        Destroy(director->Object());
    }
    world.Del<TimelineComponent>(entity);
}

} // namespace

void TimelineSystem::Run(EcsSystems&) {
    Events& requests = _shared->TimelineEvents;
    // The requests are emptied on the way out even if one of them throws, so none is carried out
    // twice.
    const ScopeExit consume([&] { requests.ResetAll(); });

    // Registration comes first so that a timeline started in this pass finds its animators.
    RegisterAnimators();
    for (const TimelineEvent event : requests.All<TimelineEvent>()) {
        Start(event);
    }
    // Only the last loop event of a pass counts, and it goes to every timeline, including those
    // just started.
    if (const auto loopEvent = requests.Last<TimelineLoopEvent>()) {
        for (const Entity entity : _timelines) {
            ApplyLoopEvent(*loopEvent, World().Get<TimelineComponent>(entity));
        }
    }
    for (const DestroyTimelineEvent event : requests.All<DestroyTimelineEvent>()) {
        for (const Entity entity : _timelines) {
            if (World().Get<TimelineComponent>(entity).Tag == event.DataTag) {
                RemoveTimeline(World(), entity);
            }
        }
    }
}

void TimelineSystem::RegisterAnimators() {
    for (const Entity entity : World().Filter<TaggedAnimator>()) {
        // The request is a reference into the entity's component, so the entity may be deleted
        // only after its use; deleting it keeps the request from being registered again in the
        // next pass.
        const TaggedAnimator& request = World().Get<TaggedAnimator>(entity);
        AddAnimator(request.Tag, request.Animator);
        World().DelEntity(entity);
    }
    const Events& requests = _shared->TimelineEvents;
    for (const AddTimelineAnimatorEvent event : requests.All<AddTimelineAnimatorEvent>()) {
        AddAnimator(event.Tag, event.Animator);
    }
    for (const ReplaceTimelineAnimatorEvent event : requests.All<ReplaceTimelineAnimatorEvent>()) {
        RemoveAnimator(event.Tag);
        AddAnimator(event.Tag, event.Animator);
    }
    // Removals come last: a tag that is both added and removed in one pass ends up unregistered.
    for (const RemoveTimelineAnimatorEvent event : requests.All<RemoveTimelineAnimatorEvent>()) {
        RemoveAnimator(event.Tag);
    }
}

void TimelineSystem::AddAnimator(DataTag tag, const Ref<Animator>& animator) {
    std::vector<TaggedAnimator>& animators = (_registry.TryGet() ? _registry.Get() : _registry.Set({})).Animators;
    if (const auto known = std::ranges::find(animators, tag, &TaggedAnimator::Tag); known != animators.end()) {
        known->Animator = animator;
    } else {
        animators.push_back({tag, animator});
    }
    for (const Entity entity : _timelines) {
        BindAnimationTracks(World().Get<TimelineComponent>(entity));
    }
}

void TimelineSystem::RemoveAnimator(DataTag tag) {
    // Bindings already made are left alone; only later lookups miss the tag.
    std::erase_if(_registry.Get().Animators, [tag](const TaggedAnimator& entry) { return entry.Tag == tag; });
}

void TimelineSystem::Start(const TimelineEvent& event) {
    const std::optional<Entity> named = event.Entity.Unpack(World());
    const Entity entity = named ? *named : World().NewEntity();
    TimelineComponent& timeline = World().GetOrAdd<TimelineComponent>(entity);
    timeline.SpawnedFromPool = named.has_value();

    DirectorUpdateMode clock = DirectorUpdateMode::UnscaledGameTime;
    // A director that comes with the event brings its own timeline and runs on unscaled time;
    // otherwise the tag selects both timeline and clock from the configuration. Only the second
    // case sets `Tag`, by which destroy requests find a timeline.
    if (event.Director) {
        timeline.Timeline = event.Director->Timeline;
    } else if (const TimelineConfig::ThemedTimeline* entry = _config->GetThemedTimeline(event.Tag)) {
        timeline.Timeline = entry->Timeline;
        timeline.Tag = event.Tag;
        clock = entry->DirectorUpdateMode;
    }
    const bool makesDirector = !timeline.Director && !event.Director;
    if (!timeline.Director) {
        PrepareDirector(timeline, event);
    }
    Director& director = *timeline.Director;
    director.Timeline = timeline.Timeline;

    // Prewarming stops here: the director prepares the timeline, then lets go of it, and the
    // component is deleted, so nothing is bound or played.
    if (event.PreWarm) {
        director.PlayOnAwake = false;
        director.Prewarm();
        director.Timeline.reset();
        timeline.SpawnedFromPool = !makesDirector;
        World().Del<TimelineComponent>(entity);
        return;
    }
    // `BindAnimationTracks` looks tags up through these, so they must be set before it runs.
    timeline.OverrideTags = event.OverrideTags;
    director.Clock = clock;
    if (timeline.Timeline) {
        ReadLoops(*timeline.Timeline, timeline.Loops);
        BindAnimationTracks(timeline);
        for (const Entity player : World().Filter<PlayerReferencesComponent>()) {
            const Ref<Animator> animator = World().Get<PlayerReferencesComponent>(player).Animator;
            AddAnimator(DataTags::Animation::Player, animator);
            animator->Object().GetOrAddComponent<MarkerNotificationReceiver>()->InitEcs(World(), *_shared);
        }
        BindCameras(timeline);
    }
    // Signal tracks find the first receiver below the director by themselves.
    director.Play();
}

void TimelineSystem::PrepareDirector(TimelineComponent& timeline, const TimelineEvent& event) {
    timeline.Director = event.Director
                            ? event.Director
                            : SceneObject::Create(fmt::format("Timeline-{}", event.Tag))->AddComponent<Director>();
    SceneObject& object = timeline.Director->Object();
    // The receiver doubles as a sign that the object is set up: a director used again gets no
    // second copy of the events template.
    if (!object.GetComponent<MarkerNotificationReceiver>()) {
        object.AddComponent<MarkerNotificationReceiver>()->InitEcs(World(), *_shared);
        const Ref<SceneObject> events = Instantiate(_config->EventsTemplate, object);
        events->GetComponentInChildren<TimelineSystemEventProducer>()->Init(*_shared, World());
    }
    // `ReadLoops` appends, so loops of an earlier timeline must go first.
    timeline.Loops.clear();
}

void TimelineSystem::BindAnimationTracks(const TimelineComponent& timeline) {
    if (!timeline.Timeline || !timeline.Director) {
        return;
    }
    for (const KestrelAnimationTrack* track : timeline.Timeline->TracksOf<KestrelAnimationTrack>()) {
        DataTag tag = track->AnimatorTag;
        // The replacements act one after another on the same tag. With A to B followed by B to C,
        // a track tagged A ends at C; in the reverse order it ends at B.
        for (const OverrideTag& replacement : timeline.OverrideTags) {
            tag = tag == replacement.Base ? replacement.Override : tag;
        }
        const std::vector<TaggedAnimator>& animators = _registry.Get().Animators;
        const auto found = std::ranges::find(animators, tag, &TaggedAnimator::Tag);
        // Without an animator the track stays as it was, until `AddAnimator` comes back here for
        // the tag.
        if (found != animators.end() && found->Animator) {
            timeline.Director->SetBinding(*track, found->Animator);
            found->Animator->Object().GetOrAddComponent<MarkerNotificationReceiver>()->InitEcs(World(), *_shared);
        }
    }
}

void TimelineSystem::BindCameras(const TimelineComponent& timeline) {
    for (KestrelCameraTrack* track : timeline.Timeline->TracksOf<KestrelCameraTrack>()) {
        for (const Entity entity : World().Filter<VirtualCameraComponent>()) {
            const VirtualCameraComponent& camera = World().Get<VirtualCameraComponent>(entity);
            // Cameras are matched to shots by tag, and the track is bound to the brain above the
            // camera that matched. A shot without a match gets no camera here, and `MixAt` passes
            // over shots that have none.
            for (KestrelVirtualCameraShot& shot : track->Clips) {
                if (shot.VirtualCameraTag == camera.CameraTag) {
                    shot.VirtualCamera = camera.VirtualCamera;
                    timeline.Director->SetBinding(*track,
                                                  camera.VirtualCamera->Object().GetComponentInParent<CameraBrain>());
                }
            }
        }
    }
}

void TimelinePrewarmSystem::Init(EcsSystems& systems) {
    for (const TimelineConfig::ThemedTimeline& entry : _config->Timelines) {
        TimelineEvent{.Tag = entry.Tag, .PreWarm = true}.Push(systems.Shared<SharedData>());
    }
}

void TimelinePlayStartRunSystem::Init(EcsSystems& systems) {
    const bool isTrial = World().FirstComponentOrFallback<GameIntent>().Mode == GameMode::TrialRun;
    const DataTag tag = isTrial ? DataTags::Timelines::StartRunTrials : DataTags::Timelines::StartRun;
    TimelineEvent{.Tag = tag}.Push(systems.Shared<SharedData>());
}

void TimelineCleanupSystem::Destroy(EcsSystems&) {
    for (const Entity entity : World().Filter<TimelineComponent>()) {
        // Going through `RemoveTimeline` stops each director before its object is destroyed.
        RemoveTimeline(World(), entity);
    }
    for (const Entity entity : World().Filter<TimelineAnimatorsComponent>()) {
        World().Del<TimelineAnimatorsComponent>(entity);
    }
}

} // namespace kestrel::run
