/*
 * Passes on sounds named by scene objects, screens and animations as requests that are deleted
 * after use. PlayAssigned goes through the virtual Play, so the check for a running game in
 * UIAudioEmitter also covers a sound that is played on enable.
 */
#include "run/audio/AudioEmitters.h"

#include "core/scene/MonoProvider.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/EngineLog.h"
#include "engine/ecs/EcsWorld.h"
#include "run/audio/AudioConfig.h"
#include "run/audio/AudioDataAssetExtensions.h"

namespace kestrel::run {

void AudioEmitter::Play(const std::shared_ptr<AudioDataAsset>& sound) {
    AudioDataAssetExtensions::TryCreateAudioComponent(sound);
}

void AudioEmitter::OnEnable() {
    if (_audioData.PlayOnEnable) {
        PlayAssigned();
    }
}

void UIAudioEmitter::Play(const std::shared_ptr<AudioDataAsset>& sound) {
    if (_inGame) {
        AudioEmitter::Play(sound);
    } else {
        EngineLog::Warning(
            "", fmt::format("The audio can't be played as the UIAudioEmitter on {} object was built outside the game",
                            Object().Name()));
    }
}

void AnimatorLevelAudioListener::Play(const std::shared_ptr<AudioDataAsset>& sound) {
    // Sends its own object along as the request's emitter, which AudioEmitter does not do.
    AudioDataAssetExtensions::TryCreateAudioComponent(sound, true, Object());
}

void RegisterAudioTypes(TypeRegistry& types) {
    types.Add<AudioDataAsset, AudioConfig, AudioEmitter, UIAudioEmitter, AnimatorLevelAudioListener>();
    types.AddAs<MonoProvider<AudioComponent>>("AudioComponentProvider");
}

} // namespace kestrel::run
