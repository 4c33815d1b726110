/*
 * Runs a controller's layers of states and turns them into one pose. Advance is the frame's path:
 * it binds clips, takes transitions, moves each layer's progress while gathering events, shows the
 * pose if something changed and fires the events last. Prepare builds _layers and _values on first
 * need and Rebind empties them; until then the getters answer from the controller. _changed tells
 * that the shown pose is out of date, and _showing keeps the class from entering its own posing
 * again.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/Animation.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/ScopeExit.h"

namespace kestrel::engine {

// Layers and states are built in the controller's order, so one index serves both. False without a
// controller or with one that has no layers.
bool Animator::Prepare() {
    if (Controller && _layers.empty()) {
        _layers.resize(Controller->Layers.size());
        for (std::size_t layer = 0; layer < _layers.size(); ++layer) {
            for (const AnimatorController::State& state : Controller->Layers[layer].States) {
                BoundState& bound = _layers[layer].States.emplace_back();
                for (const auto& behaviour : state.Behaviours) {
                    bound.Behaviours.push_back(behaviour->Clone());
                }
            }
        }
        Restart();
    }
    return !_layers.empty();
}

// Sends no exit notices, and clears Entered so that the next state is entered without one either.
void Animator::Restart() {
    _values.clear();
    for (const AnimatorParameter& parameter : Parameters()) {
        _values.push_back(parameter.Default);
    }
    for (std::size_t layer = 0; layer < _layers.size(); ++layer) {
        LayerRun& run = _layers[layer];
        run.Weight = Controller->Layers[layer].Weight;
        run.State = 0;
        run.Entered = false;
        run.Progress = 0;
        run.FadeLeft = 0;
        std::ranges::copy_n(_binding.Rest().begin(), std::ssize(run.Last), run.Last.begin());
    }
    _changed = true;
}

void Animator::BindClips() {
    const int revision = _overrides ? _overrides->Revision() : 0;
    // An unset _boundRevision equals no number, so a reset forces the clips to be bound again even
    // when the revision is 0.
    if (std::exchange(_boundRevision, revision) == revision) {
        return;
    }
    for (std::size_t layer = 0; layer < _layers.size(); ++layer) {
        LayerRun& run = _layers[layer];
        for (std::size_t state = 0; state < run.States.size(); ++state) {
            BoundState& bound = run.States[state];
            // Starts from the controller's clips each time, so that an override is resolved
            // against the original and not against the last replacement.
            bound.Clips = Controller->Layers[layer].States[state].Clips;
            bound.Handles.clear();
            for (std::shared_ptr<AnimationClip>& clip : bound.Clips) {
                clip = _overrides ? _overrides->Resolve(clip) : clip;
                bound.Handles.push_back(_binding.Bind(Object(), clip));
                _binding.ListChannels(bound.Handles.back(), run.Channels);
                _binding.ListChannels(bound.Handles.back(), _ownChannels);
            }
        }
    }
    const Pose& rest = _binding.Rest();
    for (LayerRun& run : _layers) {
        // Binding may have lengthened the rest pose. With 10 parts known and 14 now, the layer
        // keeps its 10 and takes the last 4 from rest.
        run.Last.insert(run.Last.end(), rest.begin() + std::ssize(run.Last), rest.end());
        run.FadeStart = run.Last;
    }
    _changed = true;
}

void Animator::Rebind() {
    _layers.clear();
    _values.clear();
    _ownChannels.clear();
    _boundRevision.reset();
    _binding.Release();
}

void Animator::SetOverrides(std::shared_ptr<AnimatorOverrideController> overrides) {
    _overrides = std::move(overrides);
    _boundRevision.reset();
    // Overrides of the same controller leave states and values running; another controller starts
    // from nothing.
    if (_overrides && _overrides->Controller && _overrides->Controller != Controller) {
        Controller = _overrides->Controller;
        Rebind();
    }
}

std::span<const AnimatorParameter> Animator::Parameters() const {
    return Controller ? Controller->Parameters : std::span<const AnimatorParameter>();
}

void Animator::SetFloat(AnimatorId parameter, float value) {
    const std::span<const AnimatorParameter> known = Parameters();
    const auto found = std::ranges::find(known, parameter, &AnimatorParameter::Id);
    // NaN is refused, as it differs from itself and would count as a change on every call. Prepare
    // stands last, since _values is filled only by then.
    if (found != known.end() && !std::isnan(value) && Prepare()) {
        _changed |= std::exchange(_values[found - known.begin()], value) != value;
    }
}

float Animator::GetFloat(AnimatorId parameter) const {
    const std::span<const AnimatorParameter> known = Parameters();
    const auto found = std::ranges::find(known, parameter, &AnimatorParameter::Id);
    if (found == known.end()) {
        return 0;
    }
    return _values.empty() ? found->Default : _values[found - known.begin()];
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (int layer = 0; Controller && layer < std::ssize(Controller->Layers); ++layer) {
        if (Controller->Layers[layer].Name == name) {
            return layer;
        }
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (!Controller || layer < 0 || layer >= std::ssize(Controller->Layers)) {
        return 0;
    }
    return _layers.empty() ? Controller->Layers[layer].Weight : _layers[layer].Weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (Prepare() && layer >= 0 && layer < std::ssize(_layers)) {
        _layers[layer].Weight = Clamp01(weight);
        _changed = true;
    }
}

const AnimatorController::State& Animator::StateOf(int layer) const {
    return Controller->Layers[layer].States[_layers.empty() ? 0 : _layers[layer].State];
}

AnimatorStateInfo Animator::CurrentState(int layer) const {
    if (!Controller || layer < 0 || layer >= std::ssize(Controller->Layers)) {
        return {};
    }
    return {StateOf(layer).Name, layer, _layers.empty() ? 0 : static_cast<float>(_layers[layer].Progress)};
}

void Animator::Play(AnimatorId state, int layer, float normalizedTime) {
    // Prepare runs before the layer count is read. A negative layer takes every layer that has the
    // state.
    for (int index = 0; Prepare() && index < std::ssize(_layers); ++index) {
        const std::vector<AnimatorController::State>& states = Controller->Layers[index].States;
        const auto found = std::ranges::find(states, state, &AnimatorController::State::Id);
        if (found != states.end() && (layer < 0 || layer == index)) {
            Enter(index, static_cast<int>(found - states.begin()), 0);
            _layers[index].Progress = normalizedTime;
        }
    }
}

void Animator::Notify(int layer, Notice notice) {
    for (const auto& behaviour : _layers[layer].States[_layers[layer].State].Behaviours) {
        (*behaviour.*notice)(*this, CurrentState(layer));
    }
}

void Animator::Enter(int layer, int state, float fade) {
    LayerRun& run = _layers[layer];
    // The exit notice goes out before State changes, or it would reach the new state's behaviours.
    if (std::exchange(run.Entered, true)) {
        Notify(layer, &AnimatorStateBehaviour::OnStateExit);
    }
    run.State = state;
    run.Starting = true;
    run.Progress = 0;
    run.FadeLeft = run.FadeLength = fade;
    run.FadeStart = run.Last;
    _changed = true;
    _binding.Invalidate();
    Notify(layer, &AnimatorStateBehaviour::OnStateEnter);
}

bool Animator::Allows(const AnimatorController::Transition& transition, const LayerRun& run) const {
    // Progress counts in clip lengths and does not wrap: in a loop at 1.2 an exit time of 0.9 is
    // already met.
    if (transition.ExitTime && run.Progress < *transition.ExitTime) {
        return false;
    }
    return std::ranges::all_of(transition.Conditions, [this](const AnimatorController::Condition& condition) {
        const float value = _values[condition.Parameter];
        using enum AnimatorController::Condition::Test;
        switch (condition.Comparison) {
        case Equal:
            return value == condition.Value;
        case NotEqual:
            return value != condition.Value;
        case Greater:
            return value > condition.Value;
        case Less:
            return value < condition.Value;
        }
        return false;
    });
}

void Animator::RunTransitions() {
    for (int layer = 0; layer < std::ssize(_layers); ++layer) {
        if (!_layers[layer].Entered) {
            Enter(layer, 0, 0);
        }
        // The first allowed transition in the list wins, and a layer takes at most one in each
        // run.
        for (const AnimatorController::Transition& transition : StateOf(layer).Transitions) {
            if (!Allows(transition, _layers[layer])) {
                continue;
            }
            for (const AnimatorController::Condition& condition : transition.Conditions) {
                if (Controller->Parameters[condition.Parameter].Kind == AnimatorParameterKind::Trigger) {
                    _usedTriggers.push_back(condition.Parameter);
                }
            }
            Enter(layer, transition.To, transition.Fade);
            break;
        }
    }
    // Only now, so that one trigger can move several layers.
    for (const int trigger : _usedTriggers) {
        _values[trigger] = 0;
    }
    _usedTriggers.clear();
}

// With thresholds 0, 2 and 6, a value of 3 lies between the clips 1 and 2 with a share of 0.25.
// Beyond either end both indices name the same clip. The thresholds must rise, and there must be
// at least one.
Animator::Mix Animator::MixOf(int layer) const {
    const AnimatorController::State& state = StateOf(layer);
    const std::vector<float>& steps = state.Thresholds;
    const float value = state.VariantParameter < 0 ? steps.front() : _values[state.VariantParameter];
    const int above = static_cast<int>(std::ranges::upper_bound(steps, value) - steps.begin());
    const int first = std::max(above - 1, 0);
    const int second = std::min(above, static_cast<int>(steps.size()) - 1);
    return {first, second, InverseLerp(steps[first], steps[second], value)};
}

void Animator::AdvanceLayer(int layer, float delta, std::vector<AnimationEvent>& passed) {
    LayerRun& run = _layers[layer];
    const AnimatorController::State& state = StateOf(layer);
    // Noted before the time is taken off, so that the frame which ends the fade is shown too.
    _changed |= run.FadeLeft > 0;
    run.FadeLeft = std::max(run.FadeLeft - std::abs(delta), 0.0f);
    if (state.Clips.empty()) {
        // An empty state counts as played through, so an exit time of up to 1 is met by the next
        // run of transitions.
        run.Progress = 1;
        return;
    }
    const Mix mix = MixOf(layer);
    const auto& clips = run.States[run.State].Clips;
    // Only the clip with the greater share gives events and decides on looping, so a mix does not
    // make the calls of both.
    const AnimationClip& leading = *clips[mix.Share > 0.5f ? mix.Second : mix.First];
    const float length = Lerp(clips[mix.First]->Length, clips[mix.Second]->Length, mix.Share);
    const float step = delta * state.Speed * (state.SpeedParameter < 0 ? 1 : _values[state.SpeedParameter]);
    // Played backwards, a state just entered starts from its end, and one that has run on past its
    // end turns back at once.
    if (step < 0 && !leading.Loop && (run.Starting || run.Progress > 1)) {
        run.Progress = 1;
    }
    const double from = run.Progress;
    if (state.TimeParameter >= 0) {
        run.Progress = _values[state.TimeParameter];
    } else {
        run.Progress = length > 0 ? from + step / length : 1;
    }
    if (run.Progress == from) {
        return;
    }
    // Only the lower end is held. Progress may pass 1, which lets an exit time of 1.5 be reached.
    if (!leading.Loop) {
        run.Progress = std::max(run.Progress, 0.0);
    }
    const bool starting = std::exchange(run.Starting, false);
    if (run.Weight > 0) {
        leading.CollectEvents(from * leading.Length, run.Progress * leading.Length, starting, passed);
        _changed |= leading.Loop || std::min(from, run.Progress) < 1;
    }
}

void Animator::Advance(float delta) {
    if (_showing || !Prepare()) {
        return;
    }
    BindClips();
    RunTransitions();
    std::vector<AnimationEvent> passed;
    for (int layer = 0; layer < std::ssize(_layers); ++layer) {
        AdvanceLayer(layer, delta * Speed, passed);
        Notify(layer, &AnimatorStateBehaviour::OnStateUpdate);
    }
    // A culled animator still moves and fires events; _changed stays set and the pose follows once
    // it is culled no more.
    if (_changed && !Culled) {
        Show();
    }
    Fire(passed);
}

void Animator::PoseLayer(int layer) {
    LayerRun& run = _layers[layer];
    const BoundState& state = run.States[run.State];
    if (run.Weight <= 0 || (layer > 0 && state.Clips.empty() && run.FadeLeft <= 0)) {
        // A hidden layer remembers the pose beneath it, so that a later fade begins from what is
        // seen.
        _binding.Blend(run.Last, _pose, 1, run.Channels);
        return;
    }
    // An empty state above the base layer lets what is below it show.
    _layerPose = layer > 0 && state.Clips.empty() ? _pose : Controller->Hold ? run.Last : _binding.Rest();
    if (!state.Clips.empty()) {
        const Mix mix = MixOf(layer);
        const auto sample = [&](int variant, Pose& pose) {
            const AnimationClip& clip = *state.Clips[variant];
            _binding.Sample(state.Handles[variant], clip.Wrap(run.Progress * clip.Length), pose);
        };
        if (mix.Share > 0) {
            _otherPose = _layerPose;
            sample(mix.Second, _otherPose);
        }
        sample(mix.First, _layerPose);
        if (mix.Share > 0) {
            _binding.Blend(_layerPose, _otherPose, mix.Share, run.Channels);
        }
    }
    if (run.FadeLeft > 0) {
        // With 0.1 left of a fade of 0.4, a quarter of the old pose remains.
        _binding.Blend(_layerPose, run.FadeStart, run.FadeLeft / run.FadeLength, run.Channels);
    }
    _binding.Blend(run.Last, _layerPose, 1, run.Channels);
    _binding.Blend(_pose, _layerPose, run.Weight, run.Channels);
}

void Animator::Show() {
    // Activating an object runs its callbacks, which may come back here.
    if (std::exchange(_showing, true)) {
        return;
    }
    const ScopeExit done([this] { _showing = false; });
    // Cleared before posing, so that a change made by a callback is kept for the next Advance.
    _changed = false;
    BindClips();
    _shownChannels = _ownChannels;
    for (const OwnedOverlay& owned : _overlays) {
        // Binds overlay clips before the rest pose is copied, since binding can lengthen it. Their
        // channels go into a list for this showing only, so they vanish with the overlay.
        _binding.ListChannels(_binding.Bind(Object(), owned.Overlay.Clip), _shownChannels);
    }
    _pose = _binding.Rest();
    for (int layer = 0; layer < std::ssize(_layers); ++layer) {
        PoseLayer(layer);
    }
    for (const auto& [owner, overlay] : _overlays) {
        // Copied first, so what the overlay does not key stays as it was. Later overlays lie over
        // earlier ones.
        _otherPose = _pose;
        _binding.Sample(_binding.Bind(Object(), overlay.Clip), overlay.Time, _otherPose);
        _binding.Blend(_pose, _otherPose, overlay.Weight, _shownChannels);
    }
    _binding.Apply(_pose, _shownChannels);
}

// Replaces what this owner had and leaves others alone; the owner's address is only compared. New
// overlays are shown at once, while a removal waits for the next Advance.
void Animator::SetOverlays(const void* owner, std::span<const ClipOverlay> overlays) {
    const bool had = std::erase_if(_overlays, [&](const OwnedOverlay& owned) { return owned.Owner == owner; }) > 0;
    for (const ClipOverlay& overlay : overlays) {
        _overlays.push_back({owner, overlay});
    }
    if (!had && !overlays.empty()) {
        _binding.Invalidate();
    }
    _changed |= had;
    if (!overlays.empty()) {
        // The result is ignored because overlays can be shown without any layers.
        Prepare();
        Show();
    }
}

void Animator::OnEnable() {
    Playback::OnEnable();
    _binding.Invalidate();
    _changed = true;
}

void Animator::OnDisable() {
    // Switching off the component alone keeps its states; they start over when the object itself
    // is inactive in the hierarchy.
    if (!Object().ActiveInHierarchy() && !_layers.empty()) {
        Restart();
    }
}

void Animator::Check() const {
    if (!Controller || !Controller->Address().empty()) {
        return;
    }
    for (const std::shared_ptr<AnimationClip>& clip : Controller->AnimationClips()) {
        if (clip->Address().empty()) {
            PoseBinding::Verify(Object(), *clip);
        }
    }
}

void RegisterAnimationTypes(TypeRegistry& types) {
    types.Add<AnimationClip, AnimatorController, AnimatorOverrideController, Animation, Animator>();
}

} // namespace kestrel::engine
