/*
 * Reads one layer of an instrument from a line of text and renders its notes sample by sample.
 * Parse splits the line into words, sets the named fields and rejects values that Render could not
 * divide by. For each sample, Render works out the pitch, takes the wave at the current phase,
 * filters it and scales it by the envelope. The phases and the filter's memory live within one
 * call, so notes do not affect each other and samples must be computed in order.
 */
#include "cook/sound/Oscillator.h"

#include "engine/base/Exception.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"

#include <charconv>
#include <map>

namespace kestrel::cook {
namespace {

constexpr float SampleTime = 1.0f / SoundSampleRate;

/// Rounds off a jump of the wave, which would otherwise alias into a harsh whistle on high notes.
float SmoothedStep(float phase, float step) {
    // Just after the jump, t runs from 0 to 1 and the result from -1 to 0. Just before it, t runs
    // from -1 to 0 and the result from 0 to 1. A saw subtracts this, so both of its ends, 1 and
    // -1, meet at 0.
    if (phase < step) {
        const float t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        const float t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

// Expects `phase` within one cycle, from 0 to 1. `step` is the part of a cycle that one sample
// covers, and so the width of the smoothing on either side of a jump.
float WaveAt(Oscillator::Shape shape, float phase, float step, Random& noise) {
    switch (shape) {
    case Oscillator::Shape::Sine:
        return std::sin(2 * Pi * phase);
    case Oscillator::Shape::Triangle:
        return 1 - 4 * std::abs(phase - 0.5f);
    case Oscillator::Shape::Square:
        // The wave jumps up at phase 0 and down at 0.5, hence the opposite signs. Half a cycle is
        // added for the second jump so that 0.5 lands on 0, where SmoothedStep expects it.
        return (phase < 0.5f ? 1.0f : -1.0f) + SmoothedStep(phase, step) -
               SmoothedStep(std::fmod(phase + 0.5f, 1.0f), step);
    case Oscillator::Shape::Saw:
        return 2 * phase - 1 - SmoothedStep(phase, step);
    case Oscillator::Shape::Noise:
        return noise.Range(-1.0f, 1.0f);
    }
    return 0;
}

/// A two-pole state-variable filter, which stays stable while its frequency moves.
class Filter {
public:
    // Must be called once per sample, in order, as each call moves the filter's state on. One
    // response comes out: low-pass goes before band-pass, and band-pass before high-pass. With
    // none set, the input passes unchanged.
    float Apply(const Oscillator& settings, float input, float time) {
        const float base = std::max({settings.Lowpass, settings.Bandpass, settings.Highpass});
        if (base <= 0) {
            return input;
        }
        // With 900 Hz and a sweep of 1, the filter stands at 3600 Hz after 2 seconds. The upper
        // limit of 14400 Hz stays below half the sample rate, where the tangent below would run
        // off to infinity.
        const float hertz = std::clamp(base * std::exp2(settings.FilterSweep * time), 30.0f, 0.45f * SoundSampleRate);
        const float g = std::tan(Pi * hertz * SampleTime);
        const float damping = 1 / std::max(settings.Resonance, 0.1f);
        // Solves for the new band value directly, although it depends on the new low value and the
        // other way round. That is what keeps the filter stable at high frequencies.
        const float band = (_band + g * (input - _low)) / (1 + g * (g + damping));
        const float low = _low + g * band;
        // The state kept is twice the output less the old state, as the trapezoidal rule requires;
        // storing the plain outputs would give another filter.
        _band = 2 * band - _band;
        _low = 2 * low - _low;
        if (settings.Lowpass > 0) {
            return low;
        }
        return settings.Bandpass > 0 ? band : input - damping * band - low;
    }

private:
    float _band = 0;
    float _low = 0;
};

} // namespace

// The views point into `line`, whose text must outlive them. Runs of spaces yield no empty words,
// so a layer may follow a semicolon and a space.
std::vector<std::string_view> SoundWords(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start < line.size();) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) {
            words.push_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

float SoundNumber(std::string_view word) {
    float value = 0;
    // from_chars stops at the first character that does not fit, so "12x" is caught only by
    // comparing `end`. It also accepts "inf" and "nan", which the last test turns away.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        throw ContentException(fmt::format("'{}' is not a number", word));
    }
    return value;
}

Oscillator Oscillator::Parse(std::string_view line) {
    static const std::map<std::string_view, Shape> shapes = {{"sine", Shape::Sine},
                                                             {"triangle", Shape::Triangle},
                                                             {"square", Shape::Square},
                                                             {"saw", Shape::Saw},
                                                             {"noise", Shape::Noise}};
    // Some words differ from their fields, such as "open" for FilterSweep. A new float option
    // needs only its field and an entry here.
    static const std::map<std::string_view, float Oscillator::*> options = {{"gain", &Oscillator::Gain},
                                                                            {"pitch", &Oscillator::Pitch},
                                                                            {"bend", &Oscillator::Bend},
                                                                            {"glide", &Oscillator::Glide},
                                                                            {"sweep", &Oscillator::Sweep},
                                                                            {"vibrato", &Oscillator::Vibrato},
                                                                            {"rate", &Oscillator::VibratoRate},
                                                                            {"fm", &Oscillator::Fm},
                                                                            {"ratio", &Oscillator::FmRatio},
                                                                            {"attack", &Oscillator::Attack},
                                                                            {"decay", &Oscillator::Decay},
                                                                            {"sustain", &Oscillator::Sustain},
                                                                            {"release", &Oscillator::Release},
                                                                            {"lowpass", &Oscillator::Lowpass},
                                                                            {"bandpass", &Oscillator::Bandpass},
                                                                            {"highpass", &Oscillator::Highpass},
                                                                            {"open", &Oscillator::FilterSweep},
                                                                            {"resonance", &Oscillator::Resonance},
                                                                            {"pan", &Oscillator::Pan}};

    const auto words = SoundWords(line);
    if (words.empty() || !shapes.contains(words[0])) {
        throw ContentException(fmt::format("'{}' does not begin with a wave", line));
    }
    Oscillator oscillator{.Wave = shapes.at(words[0])};
    // Options and values come in pairs after the wave: "saw gain .5 lowpass 900" has options at 1
    // and 3. In "saw gain" the option is the last word and is refused. If an option is repeated,
    // the last value stands.
    for (std::size_t at = 1; at < words.size(); at += 2) {
        if (!options.contains(words[at]) || at + 1 == words.size()) {
            throw ContentException(fmt::format("'{}' in '{}' is not an option with a value", words[at], line));
        }
        oscillator.*options.at(words[at]) = SoundNumber(words[at + 1]);
    }
    // Render divides by all four of these times.
    if (std::min({oscillator.Attack, oscillator.Decay, oscillator.Release, oscillator.Glide}) <= 0) {
        throw ContentException(fmt::format("the times of '{}' must be above 0", line));
    }
    // Render leaves the pan alone and writes one channel; Instrument in the score applies it when
    // it spreads the layer over two.
    if (std::abs(oscillator.Pan) > 1) {
        throw ContentException(fmt::format("the pan of '{}' must lie between -1 and 1", line));
    }
    return oscillator;
}

void Oscillator::Render(float note, float seconds, std::vector<float>& samples) const {
    // Held for 0.2 seconds with a release of 0.05, a note takes 8001 samples, the last of them
    // where the fade reaches zero.
    const auto count = static_cast<std::size_t>((seconds + Release) * SoundSampleRate) + 1;
    samples.resize(std::max(samples.size(), count));

    // A seed made from the note and the filter gives the same noise whenever the same note is
    // rendered, so cooking again yields the same sound.
    Random noise(static_cast<std::uint64_t>(std::abs(note) + Bandpass + Lowpass + Highpass));
    Filter filter;
    float phase = 0;
    float modulatorPhase = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const float time = static_cast<float>(index) * SampleTime;
        // With a bend of 12 and a glide of 0.05, the note starts an octave high and is still about
        // 4.4 semitones off after 0.05 seconds.
        const float semitones = note + Pitch + Bend * std::exp(-time / Glide) + Sweep * time +
                                Vibrato * std::sin(2 * Pi * VibratoRate * time);
        // Note 69 is 440 Hz, which makes 0.01375 cycles per sample. The limit of 0.45 keeps the
        // smoothed stretches on either side of a jump from overlapping.
        const float step = std::min(440 * std::exp2((semitones - 69) / 12) * SampleTime, 0.45f);
        // Stays at 1 until the attack is over, and only then falls towards Sustain.
        const float level = Sustain + (1 - Sustain) * std::exp(-std::max(time - Attack, 0.0f) / Decay);
        // Quarter sines: a note that fades in over the release of another keeps the loudness level.
        const float fade =
            std::sin(Pi / 2 * Clamp01(time / Attack)) * std::sin(Pi / 2 * Clamp01(1 - (time - seconds) / Release));

        const float modulated = phase + Fm * level * std::sin(2 * Pi * modulatorPhase);
        // floor, unlike fmod, also brings a phase that the modulation has pushed below zero back
        // into the cycle: -0.25 becomes 0.75.
        const float wave = WaveAt(Wave, modulated - std::floor(modulated), step, noise);
        // The envelope comes after the filter, so that the filter's ringing fades out with the
        // note too.
        samples[index] += filter.Apply(*this, wave, time) * level * fade * Gain;

        // The phase is summed up step by step and not computed from the time, so a bend or vibrato
        // changes the pitch without a jump in the wave.
        phase = std::fmod(phase + step, 1.0f);
        modulatorPhase = std::fmod(modulatorPhase + step * FmRatio, 1.0f);
    }
}

} // namespace kestrel::cook
