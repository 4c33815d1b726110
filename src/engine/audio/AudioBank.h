#pragma once

#include "engine/base/Fields.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestrel::engine {

/// Names a sound across all banks. Empty for no sound.
using AudioEventId = std::string;

/// The samples of a WAV file where they lie in its bytes: 16-bit, channels interleaved.
struct WavSamples {
    int SampleRate = 0;
    int Channels = 1;
    std::string_view Bytes;

    /// Reads a 16-bit PCM WAV file of one or two channels without copying it. Throws ContentException for anything
    /// else.
    [[nodiscard]] static WavSamples Find(std::string_view wav);
};

/// 16-bit samples, channels interleaved.
struct AudioClip {
    int SampleRate = 0;
    int Channels = 1;
    std::vector<std::int16_t> Samples;

    [[nodiscard]] double Seconds() const { return static_cast<double>(Samples.size()) / Channels / SampleRate; }

    /// Reads a 16-bit PCM WAV file of one or two channels. Throws ContentException for anything else.
    [[nodiscard]] static AudioClip FromWav(std::string_view bytes);
    [[nodiscard]] static AudioClip FromFloats(std::span<const float> samples, int sampleRate, int channels = 1);
    [[nodiscard]] std::string ToWav() const;
};

/// How a named parameter bends a sound: at value 1 it adds these to the factors, which start at 1.
struct AudioParameterEffect {
    std::string Name;
    float Pitch = 0;
    float Volume = 0;
    KESTREL_FIELDS(Name, Pitch, Volume)
};

struct AudioEventDescription {
    AudioEventId Id;
    std::string Bus = "bus:/sfx";
    std::string File; ///< In the package.
    double Seconds = 0;
    bool Loop = false;
    bool Spatial = false; ///< Heard from where its emitter is.
    float FadeOut = 0.05f;
    int MaxVoices = 4; ///< Starting one more ends the oldest, so a shower of coins does not add up to a roar.
    std::vector<AudioParameterEffect> Parameters;
    KESTREL_FIELDS(Id, Bus, File, Seconds, Loop, Spatial, FadeOut, MaxVoices, Parameters)
};

/// The index of a bank, which the cook writes into the package.
struct AudioBank {
    std::vector<AudioEventDescription> Events;
    KESTREL_FIELDS(Events)

    [[nodiscard]] static std::string IndexPath(std::string_view bank) { return "sound/" + std::string(bank) + ".json"; }
};

} // namespace kestrel::engine
