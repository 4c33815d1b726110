#include "cook/sound/CookSounds.h"
#include "cook/sound/Oscillator.h"
#include "cook/sound/Score.h"
#include "engine/audio/AudioBank.h"
#include "engine/base/Files.h"
#include "engine/json/JsonCodec.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::cook {
namespace {

/// In the left channel of stereo samples.
int RisingCrossings(const std::vector<float>& samples, int second) {
    int crossings = 0;
    for (int frame = second * SoundSampleRate + 1; frame < (second + 1) * SoundSampleRate; ++frame) {
        crossings += samples[2 * frame - 2] < 0 && samples[2 * frame] >= 0;
    }
    return crossings;
}

/// How far a looped signal differs from itself `lag` samples later, as a share of its loudness, looking at every
/// `stride`th sample: 0 where it repeats.
template <typename Sample>
double Difference(const std::vector<Sample>& signal, std::size_t lag, std::size_t stride = 1) {
    double apart = 0;
    double loudness = 0;
    const std::size_t size = signal.size();
    for (std::size_t index = 0, later = lag % size; index < size; index += stride, later += stride) {
        later -= later >= size ? size : 0;
        apart += std::abs(static_cast<double>(signal[index]) - signal[later]);
        loudness += std::abs(static_cast<double>(signal[index]));
    }
    return apart / loudness;
}

/// The shift of a looped clip, between one and thirty seconds, at which it comes closest to repeating, and how far it
/// is then from the same sound. The loudness in frames of 10 ms finds the likely shifts, and the waves decide.
std::pair<double, double> NearestRepeat(const AudioClip& clip) {
    const auto frame = static_cast<std::size_t>(clip.SampleRate * clip.Channels / 100);
    std::vector<double> loudness;
    for (std::size_t from = 0; from + frame <= clip.Samples.size(); from += frame) {
        double energy = 0;
        for (std::size_t index = from; index < from + frame; ++index) {
            energy += static_cast<double>(clip.Samples[index]) * clip.Samples[index];
        }
        loudness.push_back(std::sqrt(energy / static_cast<double>(frame)));
    }
    std::vector<std::pair<double, std::size_t>> likely;
    for (std::size_t lag = 100; lag < std::min<std::size_t>(3000, loudness.size()); ++lag) {
        likely.emplace_back(Difference(loudness, lag), lag);
    }
    std::ranges::sort(likely);
    likely.resize(std::min<std::size_t>(likely.size(), 6));
    std::pair<double, double> nearest{1, 0};
    for (const auto& [_, lag] : likely) {
        for (std::size_t shift = (lag - 1) * frame; shift <= (lag + 1) * frame; shift += clip.Channels) {
            nearest = std::min(nearest, {Difference(clip.Samples, shift, 97),
                                         static_cast<double>(shift) / clip.Channels / clip.SampleRate});
        }
    }
    return nearest;
}

void ExpectNoRepeatWithin(const AudioEventDescription& sound, const std::filesystem::path& package,
                          bool checkTheMeasure) {
    AudioClip clip = AudioClip::FromWav(ReadFile(package / sound.File));
    const auto [nearest, after] = NearestRepeat(clip);
    testing::Test::RecordProperty(sound.Id + ".seconds", fmt::format("{:.2f}", sound.Seconds));
    testing::Test::RecordProperty(sound.Id + ".nearestRepeat", fmt::format("{:.3f} after {:.3f} s", nearest, after));
    EXPECT_GT(nearest, 0.2) << "repeats after " << after << " s";

    if (!checkTheMeasure) {
        return;
    }
    // Its first seven seconds, three times over, are found to repeat after seven seconds.
    clip.Samples.resize(static_cast<std::size_t>(7 * clip.SampleRate * clip.Channels));
    clip.Samples.insert(clip.Samples.end(), clip.Samples.begin(), clip.Samples.end());
    clip.Samples.insert(clip.Samples.end(), clip.Samples.begin(), clip.Samples.begin() + clip.Samples.size() / 2);
    const auto [control, controlAfter] = NearestRepeat(clip);
    EXPECT_LT(control, 0.01);
    EXPECT_DOUBLE_EQ(controlAfter, 7);
}

TEST(Score, NotesSoundAtTheirPitchAndTime) {
    const Score score{.Step = 0.5f, .Tracks = {{"sine sustain 1 release .001", "$a .:2 $a+12"}}};
    const auto samples = score.Render({.Patterns = {{"a", "A4:2"}}});
    EXPECT_NEAR(RisingCrossings(samples, 0), 440, 1);
    EXPECT_NEAR(RisingCrossings(samples, 1), 0, 1);
    EXPECT_NEAR(RisingCrossings(samples, 2), 880, 1);
}

/// The energy of one channel over the frames [from, to).
double Energy(const std::vector<float>& samples, int channel, std::size_t from, std::size_t to) {
    double energy = 0;
    for (std::size_t frame = from; frame < std::min(to, samples.size() / 2); ++frame) {
        energy += static_cast<double>(samples[2 * frame + channel]) * samples[2 * frame + channel];
    }
    return energy;
}

TEST(Score, TracksTakeTheirSideAndTheirRoom) {
    const std::size_t note = SoundSampleRate / 4;
    // Dry and to the left: nothing on the right, and nothing after the note.
    const auto left = Score{.Step = 0.25f, .Tracks = {{"sine sustain 1 release .01", "A4", 1, 0, -1}}}.Render({});
    EXPECT_GT(Energy(left, 0, 0, note), 1000.0);
    EXPECT_LT(Energy(left, 1, 0, note), 1e-6);
    EXPECT_LE(left.size() / 2, note + SoundSampleRate / 50);

    // Sent to a room of a second: an echo on both sides after the note, which differs between them, dies away,
    // and ends the sound.
    const auto roomy =
        Score{.Step = 0.25f, .Room = 1, .Tracks = {{"sine sustain 1 release .01", "A4", 1, 0, 0, 1}}}.Render({});
    const std::size_t frames = roomy.size() / 2;
    EXPECT_GT(frames, note + SoundSampleRate / 2);
    EXPECT_LT(frames, note + SoundSampleRate * 3 / 2);
    for (int channel = 0; channel < 2; ++channel) {
        EXPECT_GT(Energy(roomy, channel, note + 400, note + 4000), 0.01 * Energy(roomy, channel, 0, note));
        EXPECT_LT(std::abs(roomy[roomy.size() - 2 + channel]), 1e-4f);
    }
    double apart = 0;
    for (std::size_t frame = note + 400; frame < frames; ++frame) {
        apart += std::abs(roomy[2 * frame] - roomy[2 * frame + 1]);
    }
    EXPECT_GT(apart, 1.0);
}

TEST(Score, ALoopHearsTheEchoOfItsEndAtItsStart) {
    // The note comes late in the loop; its echo rings on past the end.
    const Score score{.Step = 0.1f,
                      .Room = 2,
                      .Loop = true,
                      .Tracks = {{"sine sustain 1 release .01", ". . . . . . A4 .", 1, 0, 0, 1}}};
    const auto samples = score.Render({});
    const std::size_t stepFrames = SoundSampleRate / 10;
    ASSERT_EQ(samples.size(), 2 * 8 * stepFrames);
    for (int channel = 0; channel < 2; ++channel) {
        // Before the note the echo of the last time round is heard, and it ran on from the loop's end unbroken.
        EXPECT_GT(Energy(samples, channel, 0, stepFrames),
                  1e-3 * Energy(samples, channel, 6 * stepFrames, 7 * stepFrames));
        const float last = samples[samples.size() - 2 + channel];
        const float first = samples[channel];
        float largestStep = 0;
        for (std::size_t frame = 8 * stepFrames - 200; frame < 8 * stepFrames; ++frame) {
            largestStep =
                std::max(largestStep, std::abs(samples[2 * frame + channel] - samples[2 * frame - 2 + channel]));
        }
        EXPECT_LE(std::abs(first - last), largestStep) << channel;
    }
}

TEST(Score, FaultyNotationIsAnError) {
    const ScoreTrack faulty[] = {{"sine", "H4"},   {"sine", "C"},    {"sine", "$self"}, {"sine", "$missing"},
                                 {"sine", "."},    {"sine", "C4:x"}, {"organ"},         {"sine gain"},
                                 {"sine decay 0"}, {"sine", "x x x"}};
    for (const ScoreTrack& track : faulty) {
        const Score score{.Loop = true, .Tracks = {track, {"sine", ".:4"}}};
        EXPECT_THROW((void)score.Render({.Patterns = {{"self", "$self"}}}), ContentException)
            << track.Play << track.Notes;
    }
}

TEST(ShippedSounds, AreDistinctAndNeitherClipNorClick) {
    TempFolder folder;
    Cook cook(SourceFolder() / "content", folder.Path() / "package");
    CookSounds(cook);
    ASSERT_THAT(cook.Faults(), testing::IsEmpty());

    std::set<std::vector<std::int16_t>> heard;
    int loudest = 0;
    std::vector<std::string> seams;
    for (const auto& index : std::filesystem::directory_iterator(cook.Package() / "sound")) {
        if (index.is_directory()) {
            continue;
        }
        for (const auto& sound : FromJson<AudioBank>(Json::Parse(ReadFile(index))).Events) {
            SCOPED_TRACE(sound.Id);
            const AudioClip clip = AudioClip::FromWav(ReadFile(cook.Package() / sound.File));
            const auto& samples = clip.Samples;
            EXPECT_TRUE(heard.insert(samples).second);
            // Only a sound that is heard from a place is mono; the others have two sides that differ.
            ASSERT_EQ(clip.Channels, sound.Spatial ? 1 : 2);
            const int peak = std::max<int>(std::ranges::max(samples), -std::ranges::min(samples));
            loudest = std::max(loudest, peak);
            EXPECT_LT(peak, 20000);
            if (sound.Bus == "bus:/music") {
                EXPECT_GE(sound.Seconds, 30);
            }
            if (!sound.Loop) {
                EXPECT_LT(std::abs(samples.front()) + std::abs(samples.back()), 100);
                continue;
            }
            // No offset from zero, which would thump where the loop starts and stops; and two sides.
            double sums[2] = {};
            double apart = 0;
            double loudness = 0;
            for (std::size_t at = 0; at + 1 < samples.size(); at += 2) {
                sums[0] += samples[at];
                sums[1] += samples[at + 1];
                apart += std::abs(samples[at] - samples[at + 1]);
                loudness += std::abs(samples[at] + samples[at + 1]);
            }
            for (const double sum : sums) {
                EXPECT_LT(std::abs(sum) / static_cast<double>(samples.size() / 2), 8);
            }
            EXPECT_GT(apart / loudness, 0.05);
            // The step across the seam is no larger than the steps that lead up to it.
            int largestStep = 0;
            for (std::size_t at = samples.size() - 400; at < samples.size(); ++at) {
                largestStep = std::max(largestStep, std::abs(samples[at] - samples[at - 1]));
            }
            EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep);
            seams.push_back(
                fmt::format("{} {} of {}", sound.Id, std::abs(samples.front() - samples.back()), largestStep));
        }
    }
    RecordProperty("sounds", static_cast<int>(heard.size()));
    RecordProperty("loudest", loudest);
    RecordProperty("seams", fmt::format("{}", fmt::join(seams, ", ")));
    EXPECT_GT(heard.size(), 50u);
}

TEST(ShippedMusic, PlaysHalfAMinuteBeforeItRepeats) {
    TempFolder folder;
    Cook cook(SourceFolder() / "content", folder.Path() / "package");
    CookSounds(cook);
    ASSERT_THAT(cook.Faults(), testing::IsEmpty());

    // Where a track plays the same again its waves match; the same beat under another tune or chord does not.
    int tracks = 0;
    for (const auto& index : std::filesystem::directory_iterator(cook.Package() / "sound")) {
        if (index.is_directory()) {
            continue;
        }
        for (const auto& sound : FromJson<AudioBank>(Json::Parse(ReadFile(index))).Events) {
            if (sound.Bus == "bus:/music") {
                ++tracks;
                SCOPED_TRACE(sound.Id);
                ExpectNoRepeatWithin(sound, cook.Package(), tracks == 1);
            }
        }
    }
    EXPECT_EQ(tracks, 6) << "home, run, tunnel and three districts";
}

} // namespace
} // namespace kestrel::cook
