#pragma once

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "gamedata/DataTag.h"

#include <map>

// Components for the art to use. None of them holds a rule of the game.
namespace kestrel::run {

/// Puts one of its materials, at random, into a slot of the mesh renderer beside it.
class AssignRandomMat : public Component {
public:
    std::vector<std::shared_ptr<Material>> Materials;
    int MaterialID = 0;
    KESTREL_FIELDS(Materials, MaterialID)
    void Start() override;
};

/// Destroys its object when that starts.
class JustDisableThis : public Component {
public:
    void Start() override { Destroy(Object()); }
};

/// Turns its object about its own forward axis.
class SimpleRotator : public Component {
public:
    float Speed = 1; ///< Degrees per second.
    KESTREL_FIELDS(Speed)
    void Update() override;
};

/// Makes the particles beside it, which must simulate in a custom space, move with an attach point of their character.
class ParticleAttachCustomSpace : public Component {
public:
    KESTREL_FIELDS(_attachTag)
    void Start() override;

private:
    DataTag _attachTag;
};

/// Starts the clips of the `Animation` beside it part of the way in, at another speed, or at random backwards.
class PlayAnimationClip : public Component {
public:
    float Speed = 1;
    float StartTime = 0;  ///< A share of the clip.
    bool Reverse = false; ///< Each clip then has an even chance of running backwards from its end.
    bool PlayOnAwake = false;
    KESTREL_FIELDS(Speed, StartTime, Reverse, PlayOnAwake)

    [[nodiscard]] engine::Animation& Animation();
    void PlayClip() { PlaySpecific({}); }
    void PlaySpecific(const std::string& name);
    /// Rests on the first frame of the default clip.
    void Stop();
    KESTREL_METHODS(&PlayAnimationClip::PlayClip, &PlayAnimationClip::PlaySpecific, &PlayAnimationClip::Stop)

    void OnEnable() override;

private:
    [[nodiscard]] std::vector<AnimationState*> States();

    Ref<engine::Animation> _animationComponent;
};

/// Has the particles beside it fade out at the height at which it appears.
class WriteParticleSystemRendererMaterialHeight : public Component {
public:
    void Start() override { Write(); }
    void OnEnable() override { Write(); }

private:
    void Write() const;
};

/// Holds a global shader value, for trying one out.
class SetShaderFloatPreview : public Component {
public:
    KESTREL_FIELDS(_propertyName, _value)
    void Update() override { PerGame<ShaderGlobals>().SetFloat(_propertyName, _value); }

private:
    std::string _propertyName;
    float _value = 0;
};

/// A marker without behaviour.
class PhasedRotatorObject : public Component {};

/// Eases the layer weights of the animator beside it to their targets.
class SmoothLayerWeightSetter : public Component {
public:
    /// Without a duration it takes `_smoothTime`.
    void SetWeight(int layerIndex, float weight, std::optional<float> duration = {});
    void SetWeight(std::string_view layerName, float weight, std::optional<float> duration = {});

    KESTREL_FIELDS(_smoothTime, _snappingThreshold)
    void Awake() override { _animator = Object().GetComponent<Animator>(); }
    void Update() override;

private:
    struct SmoothFloat {
        float Target = 0;
        float Duration = 0;
        float Velocity = 0;
    };

    float _smoothTime = 0.1f;
    float _snappingThreshold = 0.1f;
    Ref<Animator> _animator;
    std::map<int, SmoothFloat> _weights; ///< By layer.
};

} // namespace kestrel::run
