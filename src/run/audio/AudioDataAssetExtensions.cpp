/*
 * Makes the entities that carry sound requests, and lets go of an engine instance when its
 * component is reset. The requests go through one world pointer kept per game, so SetWorld has to
 * come before them. The functions build on one another: one checks the world and makes the entity,
 * the next adds the request, and TryEnable adds the mark on which the audio system plays it.
 */
#include "run/audio/AudioDataAssetExtensions.h"

#include "core/logging/Logs.h"
#include "engine/base/Runtime.h"
#include "engine/ecs/EcsWorld.h"
#include "run/triggers/TriggerComponents.h"

namespace kestrel::run {
namespace {

struct AudioWorld {
    EcsWorld* World = nullptr;
};

// Passes an empty entity through, so callers can chain without a check. The world needs no test
// here, since an entity exists only if TryCreateEntity found a world.
std::optional<Entity> TryEnable(std::optional<Entity> entity) {
    if (entity) {
        AudioDataAssetExtensions::World()->Add<EnabledComponent>(*entity);
    }
    return entity;
}

} // namespace

void AudioInstanceComponent::AutoReset() {
    // An id of 0 means that no instance was made. The runtime or its audio engine may also be gone
    // already when components are reset, and then there is nothing to release.
    AudioEngine* audio = Instance.Id != 0 && Runtime::Exists() ? Runtime::Current().Find<AudioEngine>() : nullptr;
    if (audio == nullptr) {
        return;
    }
    // A loop would not end by itself, so it is told to fade; a one-shot is left to finish.
    if (audio->IsLooping(Instance)) {
        audio->Stop(Instance, AudioStopMode::AllowFadeOut);
    }
    // The empty source cuts the tie to the emitter for a sound that plays on. Release comes last
    // because the calls before it still use the instance.
    audio->Attach(Instance, {});
    audio->Release(Instance);
}

void AudioDataAssetExtensions::SetWorld(EcsWorld* world) {
    PerGame<AudioWorld>().World = world;
}

EcsWorld* AudioDataAssetExtensions::World() {
    return PerGame<AudioWorld>().World;
}

std::optional<Entity> AudioDataAssetExtensions::TryCreateEntity() {
    if (World() == nullptr) {
        Logs::Default().Warning("World is null, while adding audio data to entity. ");
        return std::nullopt;
    }
    return World()->NewEntity();
}

std::optional<Entity> AudioDataAssetExtensions::TryAddAudioComponent(const std::shared_ptr<AudioDataAsset>& asset,
                                                                     bool deleteAfterUse,
                                                                     const Ref<SceneObject>& emitter) {
    // The asset is tested first, so a missing one never reaches the world check and its warning.
    const auto entity = asset ? TryCreateEntity() : std::nullopt;
    if (entity) {
        World()->Add(*entity, AudioComponent{asset, emitter, deleteAfterUse});
    }
    return entity;
}

bool AudioDataAssetExtensions::TryCreateAudioComponent(const std::shared_ptr<AudioDataAsset>& asset,
                                                       bool deleteAfterUse, const Ref<SceneObject>& emitter) {
    return TryEnable(TryAddAudioComponent(asset, deleteAfterUse, emitter)).has_value();
}

std::optional<Entity> AudioDataAssetExtensions::TryCreateUpdateComponent(const std::shared_ptr<AudioDataAsset>& asset,
                                                                         std::shared_ptr<AudioParameters> parameters,
                                                                         bool deleteAfterUse,
                                                                         const Ref<SceneObject>& emitter) {
    const auto entity = TryEnable(TryAddAudioComponent(asset, deleteAfterUse, emitter));
    if (entity) {
        // The map is shared, not copied: what the caller writes into it later is read by the audio
        // system on its next pass.
        World()->Add(*entity, AudioUpdateComponent{std::move(parameters)});
    }
    return entity;
}

bool AudioDataAssetExtensions::TryCreateStopComponent(const std::shared_ptr<AudioDataAsset>& asset,
                                                      AudioStopMode mode) {
    const auto entity = asset ? TryCreateEntity() : std::nullopt;
    if (entity) {
        // Only the event's reference is copied, so the asset need not live until the request is
        // served.
        World()->Add(*entity, AudioStopComponent{asset->AudioData.Reference, mode});
    }
    return entity.has_value();
}

} // namespace kestrel::run
