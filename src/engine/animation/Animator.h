#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/Playback.h"
#include "engine/animation/PoseBinding.h"

namespace kestrel::engine {

/// A clip that something else, usually a timeline, lays over an animator's own pose.
struct ClipOverlay {
    std::shared_ptr<AnimationClip> Clip;
    float Time = 0;
    float Weight = 1;
};

/// Runs a controller's state machines on its object and all below it, with or without a window.
/// Parameters and layers that the controller lacks are ignored. Deactivating the object resets it.
class Animator : public Playback {
public:
    std::shared_ptr<AnimatorController> Controller; ///< Call Rebind after changing it.
    bool Unscaled = false;
    float Speed = 1;
    KESTREL_FIELDS(Controller, Unscaled, Speed)
    /// For what is out of sight: its state machines run and its events fire, but it poses nothing until this is
    /// cleared, and then shows where it has got to at its next advance.
    bool Culled = false;

    Animator() : Playback(FramePhase::Animation) {}

    void SetFloat(AnimatorId parameter, float value);
    void SetInteger(AnimatorId parameter, int value) { SetFloat(parameter, static_cast<float>(value)); }
    void SetBool(AnimatorId parameter, bool value) { SetFloat(parameter, value ? 1 : 0); }
    /// Stays set until a transition uses it.
    void SetTrigger(AnimatorId parameter) { SetFloat(parameter, 1); }
    void ResetTrigger(AnimatorId parameter) { SetFloat(parameter, 0); }
    [[nodiscard]] float GetFloat(AnimatorId parameter) const;
    [[nodiscard]] int GetInteger(AnimatorId parameter) const { return RoundToInt(GetFloat(parameter)); }
    [[nodiscard]] bool GetBool(AnimatorId parameter) const { return GetFloat(parameter) != 0; }
    [[nodiscard]] std::span<const AnimatorParameter> Parameters() const;

    /// -1 for an unknown name.
    [[nodiscard]] int GetLayerIndex(std::string_view name) const;
    [[nodiscard]] float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    /// Cuts to the state, on every layer that has it when `layer` is -1.
    void Play(AnimatorId state, int layer = -1, float normalizedTime = 0);
    [[nodiscard]] AnimatorStateInfo CurrentState(int layer = 0) const;
    /// Runs transitions, poses the objects and fires events now; `Advance(0)` shows the current state at once.
    void Advance(float delta);
    /// Puts everything to rest and starts again, looking the objects up anew.
    void Rebind();

    [[nodiscard]] const std::shared_ptr<AnimatorOverrideController>& Overrides() const { return _overrides; }
    /// Also takes the set's controller.
    void SetOverrides(std::shared_ptr<AnimatorOverrideController> overrides);
    /// Replaces the overlays of `owner`, and shows the result at once. They stay until replaced by none.
    void SetOverlays(const void* owner, std::span<const ClipOverlay> overlays);
    /// For the events of overlaid clips.
    using Playback::Fire;

    KESTREL_METHODS(&Animator::Trigger)
    void OnEnable() override;
    void OnDisable() override;
    void Check() const override;

private:
    struct BoundState {
        std::vector<std::shared_ptr<AnimationClip>> Clips;
        std::vector<int> Handles;
        std::vector<std::unique_ptr<AnimatorStateBehaviour>> Behaviours;
    };
    struct LayerRun {
        float Weight = 1;
        int State = 0;
        bool Entered = false;
        bool Starting = true;
        double Progress = 0; ///< In lengths of the clip.
        float FadeLeft = 0;
        float FadeLength = 0;
        Pose Last;      ///< What the layer last gave.
        Pose FadeStart; ///< What it gave when the fade began.
        std::vector<BoundState> States;
        std::vector<int> Channels;
    };
    /// Up to two neighbouring variants.
    struct Mix {
        int First = 0;
        int Second = 0;
        float Share = 0; ///< Of the second.
    };
    struct OwnedOverlay {
        const void* Owner;
        ClipOverlay Overlay;
    };
    using Notice = void (AnimatorStateBehaviour::*)(Animator&, const AnimatorStateInfo&);

    void Tick(const FrameTime& time) override { Advance(Unscaled ? time.UnscaledDelta : time.Delta); }
    void Trigger(const std::string& name) { SetTrigger(name); }
    /// False without a controller.
    bool Prepare();
    void Restart();
    void BindClips();
    [[nodiscard]] const AnimatorController::State& StateOf(int layer) const;
    [[nodiscard]] bool Allows(const AnimatorController::Transition& transition, const LayerRun& run) const;
    void RunTransitions();
    void Enter(int layer, int state, float fade);
    void Notify(int layer, Notice notice);
    void AdvanceLayer(int layer, float delta, std::vector<AnimationEvent>& passed);
    [[nodiscard]] Mix MixOf(int layer) const;
    void PoseLayer(int layer);
    void Show();

    std::shared_ptr<AnimatorOverrideController> _overrides;
    std::optional<int> _boundRevision;
    std::vector<float> _values;
    std::vector<int> _usedTriggers;
    std::vector<LayerRun> _layers;
    std::vector<OwnedOverlay> _overlays;
    PoseBinding _binding;
    Pose _pose, _layerPose, _otherPose;
    std::vector<int> _ownChannels, _shownChannels;
    bool _changed = true; ///< An animator at rest costs next to nothing.
    bool _showing = false;
};

class TypeRegistry;
void RegisterAnimationTypes(TypeRegistry& types);

} // namespace kestrel::engine
