/*
 * Small behaviours for materials, particles, clips and animator layers. They work independently of
 * each other on components of their own object or, for the attach points, of its whole hierarchy.
 */
#include "run/effects/ArtBehaviours.h"

#include "core/logging/Logs.h"
#include "engine/base/EngineLog.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "run/character/Rig.h"

namespace kestrel::run {

void AssignRandomMat::Start() {
    if (Materials.empty()) {
        return;
    }
    // The upper bound is exclusive: three materials give 0, 1 or 2.
    const std::shared_ptr<Material>& pick = Materials[PerGame<Random>().Range(0, static_cast<int>(Materials.size()))];
    const Ref<MeshRenderer> renderer = Object().GetComponent<MeshRenderer>();
    if (!renderer || MaterialID < 0 || MaterialID >= std::ssize(renderer->Materials)) {
        EngineLog::Error({}, "Material ID is out of range. Please check the materialID.");
        return;
    }
    renderer->Materials[MaterialID] = pick;
}

void SimpleRotator::Update() {
    // Multiplying on the right turns the object about its own forward axis. Normalising keeps
    // rounding errors from adding up over many frames.
    const Quat turn = AngleAxis(Speed * PerGame<FrameTime>().Delta, axis::Forward);
    Object().SetLocalRotation(glm::normalize(Object().LocalRotation() * turn));
}

void ParticleAttachCustomSpace::Start() {
    ParticleSystem& particles = *Object().GetComponent<ParticleSystem>();
    if (particles.Space != ParticleSpace::Custom) {
        Logs::Default().Warning(
            "The ParticleAttachCustomSpace could not attach as the simulation space is not custom for " +
            Object().Name());
        return;
    }
    const SceneObject* root = &Object();
    while (root->Parent()) {
        root = root->Parent();
    }
    // The search starts at the top because the attach points may be on another branch. An unknown
    // tag leaves the custom space empty.
    if (const Ref<AttachPointsComponent> points = root->GetComponentInChildren<AttachPointsComponent>()) {
        particles.CustomSpace = points->GetAttachPoint(_attachTag);
    }
}

engine::Animation& PlayAnimationClip::Animation() {
    if (!_animationComponent) {
        _animationComponent = Object().GetComponent<engine::Animation>();
    }
    return *_animationComponent;
}

std::vector<AnimationState*> PlayAnimationClip::States() {
    std::vector<AnimationState*> states;
    const auto list = [&](const std::shared_ptr<AnimationClip>& clip) {
        AnimationState* state = clip ? Animation().State(clip->Name) : nullptr;
        // The default clip may also be in the list of clips; its state is taken once.
        if (state && std::ranges::count(states, state) == 0) {
            states.push_back(state);
        }
    };
    list(Animation().Clip);
    std::ranges::for_each(Animation().Clips, list);
    return states;
}

void PlayAnimationClip::OnEnable() {
    if (PlayOnAwake) {
        PlayClip();
    }
}

void PlayAnimationClip::PlaySpecific(const std::string& name) {
    for (AnimationState* state : States()) {
        // Drawn for each state separately. A backward one starts at its end, so StartTime counts
        // only for forward play.
        const bool backwards = Reverse && PerGame<Random>().Value() > 0.5f;
        state->SetNormalizedTime(backwards ? 1 : StartTime);
        state->Speed = backwards ? -Speed : Speed;
    }
    Animation().Play(name);
}

void PlayAnimationClip::Stop() {
    constexpr float RestingSpeed = 0.0001f;
    // The clip goes on playing, but so slowly that it seems to rest on its first frame: at 0.0001
    // a whole minute moves it by 0.006 seconds.
    Animation().Play();
    for (AnimationState* state : States()) {
        state->Time = 0;
        state->Speed = RestingSpeed;
    }
}

void WriteParticleSystemRendererMaterialHeight::Write() const {
    if (const Ref<ParticleSystem> particles = Object().GetComponent<ParticleSystem>()) {
        particles->OwnMaterial().Values.SetFloat("_Height", Object().Position().y);
    }
}

void SmoothLayerWeightSetter::SetWeight(int layerIndex, float weight, std::optional<float> duration) {
    // A layer that is not found by name has a negative index and is ignored. For a layer already
    // on its way the velocity is kept, so a new target bends the movement without a jolt.
    if (layerIndex >= 0) {
        SmoothFloat& entry = _weights[layerIndex];
        entry.Target = weight;
        entry.Duration = duration.value_or(_smoothTime);
    }
}

void SmoothLayerWeightSetter::SetWeight(std::string_view layerName, float weight, std::optional<float> duration) {
    SetWeight(_animator->GetLayerIndex(layerName), weight, duration);
}

void SmoothLayerWeightSetter::Update() {
    for (auto entry = _weights.begin(); entry != _weights.end();) {
        auto& [layer, smooth] = *entry;
        const float weight = _animator->GetLayerWeight(layer);
        // Damping only creeps towards its target, so the last bit is jumped and the entry dropped.
        // With a threshold of 0.01, a weight of 0.995 on its way to 1 becomes 1.
        if (_snappingThreshold > std::abs(weight - smooth.Target)) {
            _animator->SetLayerWeight(layer, smooth.Target);
            entry = _weights.erase(entry);
            continue;
        }
        const float next =
            SmoothDamp(weight, smooth.Target, smooth.Velocity, smooth.Duration, PerGame<FrameTime>().Delta);
        // A NaN weight would be read back as the next frame's starting point, so the old weight
        // stays instead.
        _animator->SetLayerWeight(layer, std::isnan(next) ? weight : next);
        ++entry;
    }
}

} // namespace kestrel::run
