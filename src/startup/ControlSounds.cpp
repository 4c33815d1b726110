/*
 * Subscribes to the canvas's sound requests and turns each into an audio instance that is started
 * and released at once.
 */
#include "startup/ControlSounds.h"

#include "core/audio/AudioDataAsset.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioEngine.h"
#include "engine/canvas/CanvasSystem.h"

namespace kestrel::startup {

void PlayControlSounds() {
    PerGame<CanvasSystem>().SoundRequested.Add([](const AssetRef& sound) {
        auto& audio = PerGame<AudioEngine>();
        const auto asset = PerGame<Assets>().Load<AudioDataAsset>(sound.Address);
        // An asset without an event stays silent: no instance is made for it.
        if (!asset->FindEvent()) {
            return;
        }
        const AudioInstance click = audio.CreateInstance(asset->AudioData.Reference);
        audio.Start(click);
        audio.Release(click);
    });
}

} // namespace kestrel::startup
