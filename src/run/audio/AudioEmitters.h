#pragma once

#include "core/audio/AudioDataAsset.h"
#include "core/container/DiContainer.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::engine {
class EcsWorld;
class TypeRegistry;
} // namespace kestrel::engine

namespace kestrel::run {

struct EmitterAudioData {
    std::shared_ptr<core::AudioDataAsset> AudioDataAsset;
    bool PlayOnEnable = false;
    KESTREL_FIELDS(AudioDataAsset, PlayOnEnable)
};

/// Lets clips and wired calls play sounds.
class AudioEmitter : public Component {
public:
    KESTREL_FIELDS(_audioData)
    KESTREL_METHODS(&AudioEmitter::Play, &AudioEmitter::PlayAssigned)

    virtual void Play(const std::shared_ptr<AudioDataAsset>& sound);
    void PlayAssigned() { Play(_audioData.AudioDataAsset); }
    void OnEnable() override;

private:
    EmitterAudioData _audioData;
};

/// An emitter on a screen, which plays only where the game's world is there to sound it; the pattern in a template
/// is silent.
class UIAudioEmitter : public AudioEmitter {
public:
    using Dependencies = Needs<EcsWorld&>;
    explicit UIAudioEmitter(EcsWorld&) : _inGame(true) {}
    /// The pattern in a template, which is only copied.
    UIAudioEmitter() = default;

    void Play(const std::shared_ptr<AudioDataAsset>& sound) override;

private:
    bool _inGame = false;
};

/// Plays the sounds that a level object's animation names.
class AnimatorLevelAudioListener : public Component {
public:
    KESTREL_METHODS(&AnimatorLevelAudioListener::Play)

    void Play(const std::shared_ptr<AudioDataAsset>& sound);
};

void RegisterAudioTypes(TypeRegistry& types);

} // namespace kestrel::run
