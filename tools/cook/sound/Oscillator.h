#pragma once

#include <string_view>
#include <vector>

namespace kestrel::cook {

inline constexpr int SoundSampleRate = 32000;

/// One layer of an instrument: a wave through a filter and an envelope. Times are seconds, intervals semitones.
struct Oscillator {
    enum class Shape { Sine, Triangle, Square, Saw, Noise };

    Shape Wave = Shape::Sine;
    float Gain = 1;
    float Pitch = 0;
    float Bend = 0; ///< The note starts this far off and closes in with the time constant `Glide`.
    float Glide = 0.05f;
    float Sweep = 0; ///< Semitones per second, for as long as the note sounds.
    float Vibrato = 0;
    float VibratoRate = 6;
    float Fm = 0; ///< Depth of the phase modulation, which fades with the envelope.
    float FmRatio = 2;
    float Attack = 0.002f;
    float Decay = 0.2f; ///< The time constant of the fall from full level to `Sustain`.
    float Sustain = 0;
    float Release = 0.05f;
    float Lowpass = 0; ///< Hertz; 0 for none.
    float Bandpass = 0;
    float Highpass = 0;
    float FilterSweep = 0; ///< Octaves per second.
    float Resonance = 0.7f;
    float Pan = 0; ///< From -1, left, to 1, right; a layer of its own side widens the sound.

    /// Reads "saw gain .5 lowpass 900". Throws ContentException.
    [[nodiscard]] static Oscillator Parse(std::string_view line);

    /// Adds one note, held for `seconds` and then released, to `samples`, which grows as needed.
    /// `note` counts semitones with middle C at 60.
    void Render(float note, float seconds, std::vector<float>& samples) const;
};

/// The words of a line, which spaces separate.
[[nodiscard]] std::vector<std::string_view> SoundWords(std::string_view line);
/// Throws ContentException unless the whole word is a finite number.
[[nodiscard]] float SoundNumber(std::string_view word);

} // namespace kestrel::cook
