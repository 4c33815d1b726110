/*
 * Turns written descriptions of sounds into WAV files, data assets and bank indexes in the
 * package. CookSounds first gathers the instrument files into one shared library, then reads the
 * banks, fills each up from that library and passes its sounds to CookSound. There a ready-made
 * WAV is copied or a score rendered, and the event that comes back joins the bank's index, which
 * is written last. The shared library must be complete before the first bank is read.
 */
#include "cook/sound/CookSounds.h"

#include "cook/sound/Oscillator.h"
#include "cook/sound/Score.h"
#include "core/audio/AudioDataAsset.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Files.h"

namespace kestrel::cook {
namespace {

// Bus, fade-out and voice limit start from the defaults of AudioEventDescription, so a sound that
// leaves them out follows the engine.
struct SoundSource : Score {
    std::string File; ///< A ready-made WAV file among the sources, in place of tracks.
    std::string Bus = AudioEventDescription().Bus;
    bool Spatial = false;
    float FadeOut = AudioEventDescription().FadeOut;
    int MaxVoices = AudioEventDescription().MaxVoices;
    std::vector<AudioParameterEffect> Parameters;
    DataTag PitchParameter;
    DataTag StopEvent;
    KESTREL_FIELDS_AFTER(Score, File, Bus, Spatial, FadeOut, MaxVoices, Parameters, PitchParameter, StopEvent)
};

struct BankSource : SoundLibrary {
    OrderedMap<std::string, SoundSource> Sounds;
    KESTREL_FIELDS_AFTER(SoundLibrary, Sounds)
};

/// In stereo, but for a sound that is heard from a place: the mixer places only a mono one.
AudioClip Rendered(const SoundSource& sound, const SoundLibrary& library) {
    std::vector<float> samples = sound.Render(library);
    if (!sound.Spatial) {
        return AudioClip::FromFloats(samples, SoundSampleRate, 2);
    }
    // Averages left and right in place. The write never overtakes the reads: frame 3 reads samples
    // 6 and 7 and writes sample 3.
    for (std::size_t frame = 0; frame < samples.size() / 2; ++frame) {
        samples[frame] = (samples[2 * frame] + samples[2 * frame + 1]) / 2;
    }
    samples.resize(samples.size() / 2);
    return AudioClip::FromFloats(samples, SoundSampleRate, 1);
}

// A name that `library` already holds keeps its entry, so a bank's own instrument or pattern wins
// over a shared one.
void Merge(SoundLibrary& library, const SoundLibrary& more) {
    library.Instruments.insert(more.Instruments.begin(), more.Instruments.end());
    library.Patterns.insert(more.Patterns.begin(), more.Patterns.end());
}

AudioEventDescription CookSound(Cook& cook, const std::string& name, const SoundSource& sound,
                                const SoundLibrary& library) {
    if (!AudioEngine::IsBusPath(sound.Bus)) {
        throw ContentException(fmt::format("there is no bus \"{}\"", sound.Bus));
    }
    const std::string file = fmt::format("sound/clips/{}.wav", name);
    if (!sound.File.empty()) {
        cook.Claim(sound.File, ".wav");
        cook.Write(file, cook.Sources.Bytes(sound.File));
    } else {
        // The key takes only the Score part of the sound, so a new bus or fade-out leaves it
        // unchanged. The library counts whole, so editing one pattern changes the key of every
        // rendered sound in the bank.
        cook.WriteCached(file, ToJson<Score>(sound).Text() + ToJson(library).Text() + (sound.Spatial ? "1" : "2"),
                         [&] { return Rendered(sound, library).ToWav(); });
    }

    Json asset;
    asset["type"] = "AudioDataAsset";
    asset["audioData"] =
        ToJson(AudioData{.Reference = name, .PitchParameter = sound.PitchParameter, .StopEvent = sound.StopEvent});
    cook.Write(fmt::format("content/audio/{}.json", name), asset.PrettyText());

    // The length is read back from the written file, which serves copied and rendered sounds alike
    // but needs the write above to come first.
    return {.Id = name,
            .Bus = sound.Bus,
            .File = file,
            .Seconds = AudioClip::FromWav(ReadFile(cook.Package() / file)).Seconds(),
            .Loop = sound.Loop,
            .Spatial = sound.Spatial,
            .FadeOut = sound.FadeOut,
            .MaxVoices = sound.MaxVoices,
            .Parameters = sound.Parameters};
}

} // namespace

void CookSounds(Cook& cook) {
    SoundLibrary shared;
    for (const std::string& name : cook.Claim("", ".instruments.json")) {
        cook.Try(name,
                 [&] { Merge(shared, FromJson<SoundLibrary>(cook.Sources.RawDocument(name), ContentDialect, name)); });
    }
    for (const std::string& name : cook.Claim("", ".bank.json")) {
        cook.Try(name, [&] {
            // As written: "$" calls a pattern here, and not a parameter.
            auto source = FromJson<BankSource>(cook.Sources.RawDocument(name), ContentDialect, name);
            Merge(source, shared);
            AudioBank bank;
            for (const auto& [id, sound] : source.Sounds) {
                cook.Try(name + ": " + id, [&] { bank.Events.push_back(CookSound(cook, id, sound, source)); });
            }
            // Without a slash, rfind gives npos, and adding 1 wraps it to 0, which keeps the whole
            // address.
            const std::string_view address = ContentFiles::AddressOf(name);
            cook.Write(AudioBank::IndexPath(address.substr(address.rfind('/') + 1)), ToJson(bank).PrettyText());
        });
    }
}

} // namespace kestrel::cook
