#pragma once

#include "core/audio/AudioDataAsset.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::run {

/// A sound that plays when its entity is enabled or triggered.
struct AudioComponent {
    std::shared_ptr<AudioDataAsset> AudioAsset;
    Ref<SceneObject> Emitter;
    bool DeleteAfterUse = false; ///< The entity is deleted when the sound has ended.
    KESTREL_FIELDS(AudioAsset, Emitter, DeleteAfterUse)
    KESTREL_OPTIONAL(Emitter)
};

/// The instance that the audio system made for an entity.
struct AudioInstanceComponent {
    DataTag StopEvent;
    AudioEventId Reference;
    AudioInstance Instance;
    bool Reusable = false;

    /// Whoever deletes the entity, the instance is not left behind: a one-shot plays out, a loop fades.
    void AutoReset();
};

using AudioParameters = std::map<std::string, float, std::less<>>;

/// Values that reach the entity's instance every frame. Their creator changes them in place.
struct AudioUpdateComponent {
    std::shared_ptr<AudioParameters> Parameters;
};

/// Asks to stop every instance of a sound.
struct AudioStopComponent {
    AudioEventId Guid;
    AudioStopMode Mode = AudioStopMode::AllowFadeOut;
};

/// How far one sound has climbed over a row of pickups.
struct PitchComponent {
    float PitchTimer = 0;
    int ScaleSequence = 0;
    AudioEventId SoundGUID;
};

/// A fixed number of semitones for the entity's sound.
struct PitchSequence {
    int ScaleSequence = 0;
};

/// Lets the entity's sound climb in pitch; one on the ground starts the climb again.
struct GroundedComponent {
    bool IsGrounded = false;
    KESTREL_FIELDS(IsGrounded)
};

/// Where spatial sounds are placed.
struct AudioEmitterComponent {
    Ref<SceneObject> Emitter;
    DataTag EmitterType;
};

} // namespace kestrel::run
