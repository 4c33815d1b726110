/*
 * Lets animator states play effects, ease layer weights and pick random variants. The behaviours
 * reach their helpers through the animator's own object, so VfxEventListener and
 * SmoothLayerWeightSetter must sit beside the animator wherever a state uses them.
 */
#include "run/effects/StateBehaviours.h"

#include "engine/base/Random.h"
#include "run/effects/ArtBehaviours.h"
#include "run/effects/VfxEventListener.h"

#include <numeric>

namespace kestrel::run {

void TriggerVfxEventBehaviour::Act(VfxTransitionType moment, const Animator& animator) const {
    // The weight must match exactly: with `_WeightToPass` at 1, a layer still easing at 0.9 does
    // not pass.
    if (moment != _useEnter || (!_AllLayers && animator.GetLayerWeight(1) != _WeightToPass)) {
        return;
    }
    VfxEventListener& listener = *animator.Object().GetComponent<VfxEventListener>();
    for (const std::shared_ptr<FxEventObject>& effect : _eventObjectList) {
        if (_play == VfxEventType::VfxStopEvent) {
            listener.VfxStopEvent(effect);
        } else {
            listener.VfxPlayEvent(effect);
        }
    }
}

void DisableLayerBehaviour::OnStateExit(Animator& animator, const AnimatorStateInfo&) {
    animator.Object().GetComponent<SmoothLayerWeightSetter>()->SetWeight(_layerName, _weight, _duration);
}

void RandomAnimatorStateBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
    animator.SetInteger(_parameterName, PerGame<Random>().Range(0, _count));
}

int RandomFixedAnimatorStateBehaviour::NextClipIndex() const {
    if (_weights.empty()) {
        return PerGame<Random>().Range(0, _count);
    }
    int total = std::reduce(_weights.begin(), _weights.end());
    const int draw = PerGame<Random>().Range(0, total);
    int index = 0;
    // Takes weights off the total until the draw is no longer below it. With weights 2, 3 and 5 a
    // draw of 6 is below 8 but not below 5, which gives index 1; draws 8 and 9 give 0, and 0 to 4
    // give 2.
    while (draw < (total -= _weights[index]) && index + 1 < std::ssize(_weights)) {
        ++index;
    }
    return index;
}

void RandomFixedAnimatorStateBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
    animator.SetInteger(_parameterName, NextClipIndex());
    _stateTime = 1;
}

void RandomFixedAnimatorStateBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
    // The normalised time grows by 1 with each loop, so the next pick comes at 1, then at 2.
    // Entering the state starts the count again.
    if (_randomizeOnClipEnd && state.NormalizedTime >= static_cast<float>(_stateTime)) {
        animator.SetInteger(_parameterName, NextClipIndex());
        ++_stateTime;
    }
}

void RandomFixedAnimatorStateBehaviour::OnStateExit(Animator& animator, const AnimatorStateInfo&) {
    if (_resetOnFinish) {
        animator.SetInteger(_parameterName, 0);
    }
}

} // namespace kestrel::run
