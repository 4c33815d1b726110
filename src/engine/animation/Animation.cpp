/*
 * Moves one clip at a time along its timeline and poses the object from it. Play chooses a state
 * and clears what was cached for the last one; each Tick then advances that state's time, samples
 * the pose and fires the events it passed. The states sit in a deque, so _playing stays valid
 * while new ones are added at the end.
 */
#include "engine/animation/Animation.h"

namespace kestrel::engine {

void Animation::ListOwnClips() {
    // The flag is set before the loop because AddClip calls back into this method.
    if (std::exchange(_ownClipsListed, true)) {
        return;
    }
    for (const std::shared_ptr<AnimationClip>& clip : Clips) {
        if (clip) {
            AddClip(clip, clip->Name);
        }
    }
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    ListOwnClips();
    // A known name gets the new clip but keeps its time and speed.
    if (const auto known = std::ranges::find(_states, name, &AnimationState::Name); known != _states.end()) {
        known->Clip = std::move(clip);
    } else {
        _states.push_back({std::move(name), std::move(clip)});
    }
}

AnimationState* Animation::State(std::string_view name) {
    ListOwnClips();
    const bool isDefault = Clip && (name.empty() || name == Clip->Name);
    const auto found = std::ranges::find(_states, isDefault ? Clip->Name : name, &AnimationState::Name);
    if (found != _states.end()) {
        return &*found;
    }
    return isDefault ? &_states.emplace_back(Clip->Name, Clip) : nullptr;
}

bool Animation::Play(std::string_view name) {
    AnimationState* state = State(name);
    if (!state || state == _playing) {
        return state != nullptr;
    }
    // A clip of length 2 left at time 2 starts over from 0 at speed 1; at speed -1 one left at 0
    // starts from 2.
    if (state->Speed > 0 && state->Time >= state->Clip->Length) {
        state->Time = 0;
    } else if (state->Speed < 0 && state->Time <= 0) {
        state->Time = state->Clip->Length;
    }
    _playing = state;
    _starting = true;
    _channels.clear();
    _binding.Invalidate();
    return true;
}

void Animation::Restart(const std::string& name) {
    Stop();
    Play(name);
}

void Animation::Stop() {
    Rewind();
    _playing = nullptr;
}

void Animation::Rewind() {
    for (AnimationState& state : _states) {
        state.Time = 0;
    }
    _starting = true;
    _binding.Invalidate();
}

void Animation::Sample() {
    if (!_playing) {
        return;
    }
    const int clip = _binding.Bind(Object(), _playing->Clip);
    if (_channels.empty()) {
        _binding.ListChannels(clip, _channels);
    }
    _pose.resize(_binding.Rest().size());
    _binding.Sample(clip, _playing->Clip->Wrap(_playing->Time), _pose);
    _binding.Apply(_pose, _channels);
}

void Animation::Tick(const FrameTime& time) {
    if (!_playing) {
        return;
    }
    AnimationState& state = *_playing;
    const AnimationClip& clip = *state.Clip;
    const float to = state.Time + state.Speed * (Unscaled ? time.UnscaledDelta : time.Delta);
    std::vector<AnimationEvent> passed;
    // Without movement _starting stays set, so an event at the very start still counts on the
    // first tick that moves.
    if (to != state.Time) {
        clip.CollectEvents(state.Time, to, std::exchange(_starting, false), passed);
    }
    state.Time = clip.Wrap(to);
    Sample();
    if (!clip.Loop && ((state.Speed > 0 && to >= clip.Length) || (state.Speed < 0 && to <= 0))) {
        _playing = nullptr;
    }
    // Comes last, so that a call which plays or stops a clip finds this tick's work done.
    Fire(passed);
}

void Animation::OnEnable() {
    Playback::OnEnable();
    if (PlayAutomatically && !_playing) {
        Play();
    }
}

void Animation::OnDisable() {
    Stop();
}

void Animation::Check() const {
    std::vector<std::shared_ptr<AnimationClip>> clips = Clips;
    clips.push_back(Clip);
    for (const std::shared_ptr<AnimationClip>& clip : clips) {
        if (clip && clip->Address().empty()) {
            PoseBinding::Verify(Object(), *clip);
        }
    }
}

} // namespace kestrel::engine
