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

int RisingCrossings(const std::vector<float>& samples, int second) {
    int crossings = 0;
    for (int index = second * SoundSampleRate + 1; index < (second + 1) * SoundSampleRate; ++index) {
        crossings += samples[index - 1] < 0 && samples[index] >= 0;
    }
    return crossings;
}

TEST(Score, NotesSoundAtTheirPitchAndTime) {
    const Score score{.Step = 0.5f, .Tracks = {{"sine sustain 1 release .001", "$a .:2 $a+12"}}};
    const auto samples = score.Render({.Patterns = {{"a", "A4:2"}}});
    EXPECT_NEAR(RisingCrossings(samples, 0), 440, 1);
    EXPECT_NEAR(RisingCrossings(samples, 1), 0, 1);
    EXPECT_NEAR(RisingCrossings(samples, 2), 880, 1);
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
    for (const auto& index : std::filesystem::directory_iterator(cook.Package() / "sound")) {
        if (index.is_directory()) {
            continue;
        }
        for (const auto& sound : FromJson<AudioBank>(Json::Parse(ReadFile(index))).Events) {
            SCOPED_TRACE(sound.Id);
            const auto samples = AudioClip::FromWav(ReadFile(cook.Package() / sound.File)).Samples;
            EXPECT_TRUE(heard.insert(samples).second);
            EXPECT_LT(std::max<int>(std::ranges::max(samples), -std::ranges::min(samples)), 20000);
            if (sound.Bus == "bus:/music") {
                EXPECT_GE(sound.Seconds, 30);
            }
            if (!sound.Loop) {
                EXPECT_LT(std::abs(samples.front()) + std::abs(samples.back()), 100);
                continue;
            }
            // The step across the seam is no larger than the steps that lead up to it.
            int largestStep = 0;
            for (std::size_t at = samples.size() - 400; at < samples.size(); ++at) {
                largestStep = std::max(largestStep, std::abs(samples[at] - samples[at - 1]));
            }
            EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep);
        }
    }
    EXPECT_GT(heard.size(), 50u);
}

} // namespace
} // namespace kestrel::cook
