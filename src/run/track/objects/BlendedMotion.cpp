/*
 * Turns the rider's distance from an object into a pose and a shift. Conversion fixes how many
 * seconds ahead the clip must start, and Scrub then sets the clip's time from the rider's position
 * instead of the clock. BlendSystem reads the factors of a MovementBlendComponent and mixes two
 * offsets into CurrentBlend, which BlendedMovementSystem adds to the markers. LastElapsed and
 * LastAppliedBlend carry the previous state between runs, so that events and movements come from
 * differences.
 */
#include "run/track/objects/BlendedMotion.h"

#include "run/player/MovementComponents.h"

namespace kestrel::run {

namespace {

constexpr float ReferenceSpeed = 18;

/// The state of the component's clip in its player, which gets the clip first if it lacks it.
AnimationState& StateOf(const AnimationBeforeSecondsComponent& scrubbed) {
    Animation& player = *scrubbed.AnimationComponent;
    // The component's own clip wins over the player's. The state is looked up by name, so a clip
    // that the player already has under that name is used as it is.
    const auto& clip = scrubbed.AnimationClip ? scrubbed.AnimationClip : player.Clip;
    if (!clip) {
        throw ContentException(player.Object().Path() + " has no clip to play ahead of the rider");
    }
    if (!player.State(clip->Name)) {
        player.AddClip(clip, clip->Name);
    }
    return *player.State(clip->Name);
}

float EndTimeOf(const AnimationClip& clip) {
    // The first "End" event counts, even when the clip runs on after it.
    const auto end = std::ranges::find(clip.Events, AnimationBeforeSecondsComponent::EndEvent, &AnimationEvent::Call);
    return end == clip.Events.end() ? clip.Length : end->Time;
}

// With StartSecondsAhead 1.5 at speed 18 the clip starts 27 metres ahead. A rider 9 metres short
// of the object gives (-9 + 27) / 18 = 1 second elapsed.
void Scrub(AnimationBeforeSecondsComponent& scrubbed, float riderZ, float riderSpeed) {
    const float speed = scrubbed.DontScaleWithSpeed ? ReferenceSpeed : riderSpeed;
    const float distance = scrubbed.StartSecondsAhead * speed;
    const float elapsed = (riderZ - scrubbed.PositionZ + distance) / speed;
    // Stored before the early return, so that the event check below has the last value from
    // outside the range too.
    const float previous = std::exchange(scrubbed.LastElapsed, elapsed);
    if (scrubbed.PositionZ - riderZ >= distance) {
        return;
    }
    Animation& player = *scrubbed.AnimationComponent;
    AnimationState& state = StateOf(scrubbed);
    state.Speed = scrubbed.Speed;
    player.Play(state.Name);
    // A clip of length 2 at Speed 2 lasts 1 second, so 0.5 elapsed seconds show its middle. Past
    // the end the clamp holds the last pose.
    state.SetNormalizedTime(Clamp01(elapsed / (state.Clip->Length / std::abs(scrubbed.Speed))));
    player.Sample();
    player.Stop();
    for (const AnimationEvent& event : state.Clip->Events) {
        // The interval is open below, so going from 0.4 to 0.6 sends an event at 0.5 or 0.6, and
        // the next step from 0.6 does not repeat it. "End" is a mark for timing and is not sent.
        if (previous < event.Time && event.Time <= elapsed && event.Call != AnimationBeforeSecondsComponent::EndEvent) {
            player.Object().Send(event.Call, event.Arg);
        }
    }
}

} // namespace

void BlendedMovementComponent::AutoReset() {
    // Takes off just the share that the blend added. Clearing the lists afterwards makes a second
    // reset do nothing.
    for (std::size_t index = 0; index < BlendMarkers.size(); ++index) {
        if (const auto& marker = BlendMarkers[index]) {
            marker->Object().SetLocalPosition(marker->Object().LocalPosition() - LastAppliedBlend[index]);
        }
    }
    *this = {};
}

void AnimationBeforeSecondsComponentProvider::Convert(Entity entity, EcsWorld& world) {
    AnimationBeforeSecondsComponent scrubbed = Value;
    if (const auto above = ParentProvider<AnimationBeforeSecondsComponentProvider>()) {
        const AnimationBeforeSecondsComponent& given = above->Value;
        // A null clip or a zero from above keeps the object's own value. DontScaleWithSpeed has no
        // such unset value and is taken as it is.
        scrubbed.AnimationClip = given.AnimationClip ? given.AnimationClip : scrubbed.AnimationClip;
        scrubbed.Speed = given.Speed != 0 ? given.Speed : scrubbed.Speed;
        scrubbed.StopSecondsAhead = given.StopSecondsAhead != 0 ? given.StopSecondsAhead : scrubbed.StopSecondsAhead;
        scrubbed.DontScaleWithSpeed = given.DontScaleWithSpeed;
    }
    scrubbed.PositionZ = Object().Position().z;
    scrubbed.StartSecondsAhead = scrubbed.StopSecondsAhead;
    std::shared_ptr<AnimationClip> clip = scrubbed.AnimationClip;
    if (scrubbed.AnimationComponent) {
        AnimationState& state = StateOf(scrubbed);
        state.Time = 0;
        scrubbed.AnimationComponent->Play(state.Name);
        // At speed 0 the clip waits at its beginning until Scrub takes over.
        state.Speed = 0;
        clip = state.Clip;
    }
    if (clip) {
        // An end at 1 second, played at Speed 2, with StopSecondsAhead 0.5 gives a start 1 second
        // ahead.
        scrubbed.StartSecondsAhead += EndTimeOf(*clip) / scrubbed.Speed;
    }
    world.Replace(entity, std::move(scrubbed));
}

void BlendComponentProvider::Convert(Entity entity, EcsWorld& world) {
    BlendComponent& blend = world.Replace(entity, Value);
    if (const auto above = ParentProvider<BlendComponentProvider>()) {
        // Both offsets are replaced even when those above are zero.
        blend.StartOffset = above->Value.StartOffset;
        blend.TargetOffset = above->Value.TargetOffset;
    }
}

void BlendedMovementComponentProvider::Convert(Entity entity, EcsWorld& world) {
    const auto markers = Object().GetComponentsInChildren<BlendMovementMarker>(true);
    // The zeros say that nothing has been applied yet, which AutoReset and BlendedMovementSystem
    // rely on.
    world.Replace(entity, BlendedMovementComponent{markers, std::vector<Vec3>(markers.size())});
}

void AnimationBeforeSecondsBlendSystem::Run(EcsSystems&) {
    for (const Entity player : World().Filter<Player>()) {
        const Speed* speed = World().Find<Speed>(player);
        for (const Entity entity : World().Filter<AnimationBeforeSecondsComponent>()) {
            Scrub(World().Get<AnimationBeforeSecondsComponent>(entity), World().GetOrFallback<Position>(player).Z,
                  speed ? speed->Actual : ReferenceSpeed);
        }
    }
}

void BlendSystem::Run(EcsSystems&) {
    for (const Entity entity : World().Filter<BlendComponent>()) {
        BlendComponent& blend = World().Get<BlendComponent>(entity);
        const MovementBlendComponent& factors = *blend.MovementBlendComponent;
        const Vec3 share = glm::clamp(Vec3(factors.BlendX, factors.BlendY, factors.BlendZ), 0.0f, 1.0f);
        // From 0 to 4 a factor of 0.25 gives 1, and a factor of 1.5 is clamped and gives 4.
        blend.CurrentBlend = blend.StartOffset + (blend.TargetOffset - blend.StartOffset) * share;
    }
}

void BlendedMovementSystem::Run(EcsSystems&) {
    for (const Entity entity : World().Filter<BlendComponent, BlendedMovementComponent>()) {
        const Vec3 blend = World().Get<BlendComponent>(entity).CurrentBlend;
        auto& [markers, lastApplied] = World().Get<BlendedMovementComponent>(entity);
        for (std::size_t index = 0; index < markers.size(); ++index) {
            if (!markers[index]) {
                continue;
            }
            const Vec3 offset = blend * markers[index]->Axes();
            // If the last offset was 2 and the new one is 3, the marker moves by 1.
            if (const Vec3 change = offset - std::exchange(lastApplied[index], offset); change != Vec3()) {
                markers[index]->Object().SetLocalPosition(markers[index]->Object().LocalPosition() + change);
            }
        }
    }
}

} // namespace kestrel::run
