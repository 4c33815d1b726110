#pragma once

#include "engine/ecs/Entity.h"
#include "run/audio/AudioComponents.h"

namespace kestrel::run {

/// How everything asks for sound: by making a short-lived entity that the AudioSystem serves later in the frame.
/// Each fails, with a warning, while no world is set; and fails silently for a missing asset.
namespace AudioDataAssetExtensions {

/// The world in which requests are made. Null for none; a world must be unset before it dies.
void SetWorld(EcsWorld* world);
[[nodiscard]] EcsWorld* World();

std::optional<Entity> TryCreateEntity();
/// The sound waits until its entity is enabled or triggered.
std::optional<Entity> TryAddAudioComponent(const std::shared_ptr<AudioDataAsset>& asset, bool deleteAfterUse,
                                           const Ref<SceneObject>& emitter = {});
/// Plays the sound.
bool TryCreateAudioComponent(const std::shared_ptr<AudioDataAsset>& asset, bool deleteAfterUse = true,
                             const Ref<SceneObject>& emitter = {});
/// Plays the sound with parameters that the caller goes on changing.
std::optional<Entity> TryCreateUpdateComponent(const std::shared_ptr<AudioDataAsset>& asset,
                                               std::shared_ptr<AudioParameters> parameters, bool deleteAfterUse,
                                               const Ref<SceneObject>& emitter = {});
bool TryCreateStopComponent(const std::shared_ptr<AudioDataAsset>& asset, AudioStopMode mode);

} // namespace AudioDataAssetExtensions

} // namespace kestrel::run
