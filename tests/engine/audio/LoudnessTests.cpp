#include "engine/audio/Loudness.h"
#include "engine/base/Math.h"

#include <gmock/gmock.h>

namespace kestrel::engine {
namespace {

/// A sine of this level in dB of full scale, the same in every channel.
AudioClip Tone(double hertz, double decibels, double seconds, int channels = 1, int sampleRate = 48000,
               double phase = 0) {
    AudioClip clip{.SampleRate = sampleRate, .Channels = channels};
    const double amplitude = 32768 * std::pow(10.0, decibels / 20);
    const auto frames = static_cast<std::size_t>(seconds * sampleRate);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double value = amplitude * std::sin(2 * std::numbers::pi * hertz * frame / sampleRate + phase);
        for (int channel = 0; channel < channels; ++channel) {
            clip.Samples.push_back(static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L)));
        }
    }
    return clip;
}

AudioClip Joined(AudioClip first, const AudioClip& second) {
    first.Samples.insert(first.Samples.end(), second.Samples.begin(), second.Samples.end());
    return first;
}

TEST(Loudness, SinesReadAsTheStandardSays) {
    const struct {
        double Hertz, Decibels;
        int Channels, SampleRate;
        double Lufs, Tolerance;
    } cases[] = {
        {1000, -20, 1, 48000, -23.0, 0.1},
        {997, 0, 1, 48000, -3.0, 0.1},
        {997, 0, 1, 44100, -3.0, 0.1},
        {1000, -20, 2, 44100, -20.0, 0.1},
        {1000, -40, 1, 32000, -43.0, 0.1},
        // The head's shelf lifts the treble by about 4 dB, and the bass below 40 Hz falls away.
        {10000, -20, 1, 48000, -19.7, 0.3},
        {20, -20, 1, 48000, -37.0, 1.5},
    };
    for (const auto& tone : cases) {
        const Loudness measured = MeasureLoudness(Tone(tone.Hertz, tone.Decibels, 5, tone.Channels, tone.SampleRate));
        ASSERT_TRUE(measured.Integrated) << tone.Hertz;
        EXPECT_NEAR(*measured.Integrated, tone.Lufs, tone.Tolerance) << tone.Hertz << " Hz at " << tone.SampleRate;
    }
}

TEST(Loudness, SilenceAndQuietPassagesAreGatedOut) {
    const AudioClip tone = Tone(1000, -20, 5);
    const AudioClip silence = Tone(1000, -200, 5);
    const AudioClip whisper = Tone(1000, -45, 20);
    // The few blocks that straddle the change count, and weigh a little.
    EXPECT_NEAR(*MeasureLoudness(Joined(tone, silence)).Integrated, -23.0, 0.2);
    // Far below the relative gate, so four times as long still does not count.
    EXPECT_NEAR(*MeasureLoudness(Joined(tone, whisper)).Integrated, -23.0, 0.2);
    // Above it, it counts: a quarter of the tone's energy for four times as long makes 2/5 of it on the whole.
    EXPECT_NEAR(*MeasureLoudness(Joined(tone, Tone(1000, -26, 20))).Integrated, -27.0, 0.2);

    const Loudness quiet = MeasureLoudness(silence);
    EXPECT_FALSE(quiet.Integrated);
    EXPECT_EQ(quiet.TruePeakDecibels(), -Infinity);
    EXPECT_FALSE(MeasureLoudness(Tone(1000, -20, 0.3)).Integrated) << "shorter than a block";
}

TEST(Loudness, MeasuresTheRangeItIsGiven) {
    const AudioClip clip = Joined(Tone(1000, -20, 5, 2), Tone(1000, -30, 5, 2));
    EXPECT_NEAR(*MeasureLoudness(clip, 0, 5 * 48000).Integrated, -20.0, 0.1);
    EXPECT_NEAR(*MeasureLoudness(clip, 5 * 48000).Integrated, -30.0, 0.1);
    EXPECT_NEAR(MeasureLoudness(clip, 5 * 48000).TruePeakDecibels(), -30.0, 0.1);
}

TEST(Loudness, TheTruePeakLiesBetweenSamples) {
    // At a quarter of the sample rate and shifted by an eighth of a turn, every sample misses the crest by 3 dB.
    const AudioClip clip = Tone(12000, -6, 1, 1, 48000, std::numbers::pi / 4);
    const int samplePeak = std::ranges::max(clip.Samples);
    EXPECT_NEAR(20 * std::log10(samplePeak / 32768.0), -9.0, 0.1);
    EXPECT_NEAR(MeasureLoudness(clip).TruePeakDecibels(), -6.0, 0.5);
    EXPECT_NEAR(MeasureLoudness(Tone(997, 0, 1)).TruePeakDecibels(), 0.0, 0.1);
}

} // namespace
} // namespace kestrel::engine
