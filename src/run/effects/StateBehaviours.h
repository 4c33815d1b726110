#pragma once

#include "engine/animation/Animator.h"
#include "run/effects/FxEvent.h"

// What an animator's states can do as they are entered and left.
namespace kestrel::run {

/// Plays or stops effects on the character, provided that layer 1 has the weight `_WeightToPass` or `_AllLayers` is
/// set.
class TriggerVfxEventBehaviour : public StateBehaviour<TriggerVfxEventBehaviour> {
public:
    enum class VfxTransitionType { UseEnter, UseExit };
    enum class VfxEventType { VfxPlayEvent, VfxStopEvent };
    BOOST_DESCRIBE_NESTED_ENUM(VfxTransitionType, UseEnter, UseExit)
    BOOST_DESCRIBE_NESTED_ENUM(VfxEventType, VfxPlayEvent, VfxStopEvent)

    KESTREL_FIELDS(_eventObjectList, _useEnter, _play, _AllLayers, _WeightToPass)
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        Act(VfxTransitionType::UseEnter, animator);
    }
    void OnStateExit(Animator& animator, const AnimatorStateInfo&) override {
        Act(VfxTransitionType::UseExit, animator);
    }

private:
    void Act(VfxTransitionType moment, const Animator& animator) const;

    std::vector<std::shared_ptr<FxEventObject>> _eventObjectList;
    VfxTransitionType _useEnter = VfxTransitionType::UseEnter;
    VfxEventType _play = VfxEventType::VfxPlayEvent;
    bool _AllLayers = false;
    float _WeightToPass = 0;
};

/// Holds a flag for as long as the state lasts.
class CheckBoolVfxEventBehaviour : public StateBehaviour<CheckBoolVfxEventBehaviour> {
public:
    KESTREL_FIELDS(_parameterName)
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override { animator.SetBool(_parameterName, true); }
    void OnStateExit(Animator& animator, const AnimatorStateInfo&) override { animator.SetBool(_parameterName, false); }

private:
    std::string _parameterName;
};

/// On leaving, has the SmoothLayerWeightSetter beside the animator ease a layer's weight.
class DisableLayerBehaviour : public StateBehaviour<DisableLayerBehaviour> {
public:
    KESTREL_FIELDS(_layerName, _weight, _duration)
    void OnStateExit(Animator& animator, const AnimatorStateInfo&) override;

private:
    std::string _layerName;
    float _weight = 0;
    float _duration = 0.2f;
};

class DisableAnimatorStateBehaviour : public StateBehaviour<DisableAnimatorStateBehaviour> {
public:
    void OnStateExit(Animator& animator, const AnimatorStateInfo&) override { animator.SetEnabled(false); }
};

/// On entering, sets a parameter to a random whole number below `_count`.
class RandomAnimatorStateBehaviour : public StateBehaviour<RandomAnimatorStateBehaviour> {
public:
    KESTREL_FIELDS(_parameterName, _count)
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override;

private:
    std::string _parameterName;
    int _count = 0;
};

/// The same by `_weights` when there are any, and if wanted anew on every loop of the clip.
class RandomFixedAnimatorStateBehaviour : public StateBehaviour<RandomFixedAnimatorStateBehaviour> {
public:
    KESTREL_FIELDS(_parameterName, _count, _resetOnFinish, _randomizeOnClipEnd, _weights)
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo&) override;

private:
    [[nodiscard]] int NextClipIndex() const;

    std::string _parameterName;
    int _count = 0;
    bool _resetOnFinish = false;
    bool _randomizeOnClipEnd = false;
    std::vector<int> _weights;
    int _stateTime = 1; ///< The number of loops after which it picks again.
};

} // namespace kestrel::run
