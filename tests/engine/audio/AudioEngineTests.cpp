/*
 * Drives the audio engine through a game stepped frame by frame and checks what it reports and
 * what reaches its output. A fixture writes a small bank and its tone to a temporary package
 * folder, and the tests load the bank, start instances and step the game. Some tests read only the
 * engine's own state; the others attach a recorder, and then each step appends samples that are
 * measured for loudness. The expected times rest on 60 frames to a second.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/json/JsonCodec.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::engine {
namespace {

class AudioEngineTest : public testing::Test {
protected:
    AudioEngineTest() {
        PerGame<Application>().PackageFolder = _package.Path();
        std::vector<float> tone;
        // 4000 samples at 8000 Hz last the 0.5 seconds that both bank entries declare, which is 30
        // frames. The peak of 0.5 is about 16384 in 16 bits.
        for (int index = 0; index < 4000; ++index) {
            tone.push_back(0.5f * std::sin(static_cast<float>(index) * 2 * Pi / 20));
        }
        WriteFile(_package.Path() / "tone.wav", AudioClip::FromFloats(tone, 8000).ToWav());
        const AudioBank bank{{
            {.Id = "Blip",
             .Bus = "bus:/sfx/world-sfx",
             .File = "tone.wav",
             .Seconds = 0.5,
             .Spatial = true,
             .MaxVoices = 2},
            {.Id = "Hum",
             .Bus = "bus:/sfx-unpause",
             .File = "tone.wav",
             .Seconds = 0.5,
             .Loop = true,
             .FadeOut = 0.25f,
             .Parameters = {{"Move", 1, -0.5f}}},
        }};
        WriteFile(_package.Path() / AudioBank::IndexPath("Test"), ToJson(bank).Text());
    }

    AudioInstance Play(const AudioEventId& sound) {
        // Some tests call this several times, so loading a bank that is already loaded has to
        // leave the earlier instances as they are.
        _audio.LoadBank("Test");
        const AudioInstance instance = _audio.CreateInstance(sound);
        _audio.Start(instance);
        return instance;
    }

    /// The loudest sample of one channel over the next frames.
    int PeakOver(int frames, std::size_t channel = 0) {
        // Only samples that this call's own step adds are measured. They alternate between left
        // and right, hence the stride of 2; without an output nothing is added and the peak is 0.
        const std::size_t start = _recording.Samples.size();
        _game.Step(frames);
        int peak = 0;
        for (std::size_t index = start + channel; index < _recording.Samples.size(); index += 2) {
            peak = std::max(peak, std::abs(_recording.Samples[index]));
        }
        return peak;
    }

    TempFolder _package;
    // Declared before the game, so it is destroyed after it and outlives whatever still records
    // into it.
    AudioClip _recording;
    TestRuntime _game;
    AudioEngine& _audio = PerGame<AudioEngine>();
};

TEST_F(AudioEngineTest, AMutedSoundStillEndsInItsTimeAndGoesOnceReleased) {
    _audio.FindBus("bus:/sfx")->Muted = true;
    const AudioInstance normal = Play("Blip");
    const AudioInstance high = Play("Blip");
    _audio.SetPitch(high, 2);
    _audio.Release(high);

    // 16 frames are 0.267 s. At pitch 2 the 0.5 s tone is over after 0.25 s, and being released,
    // its instance goes too. At 31 frames the normal one has ended as well, but stays valid
    // because nobody released it.
    _game.Step(16);
    EXPECT_EQ(_audio.State(normal), AudioPlaybackState::Playing);
    EXPECT_FALSE(_audio.IsValid(high));
    _game.Step(15);
    EXPECT_EQ(_audio.State(normal), AudioPlaybackState::Stopped);
    EXPECT_TRUE(_audio.IsValid(normal));

    _audio.Start(high);
    EXPECT_THAT(_audio.Playing(), testing::IsEmpty());
}

TEST_F(AudioEngineTest, BusesGovernTheirChildrenOnlyAndParametersBendASound) {
    Play("Blip");
    // Hum's bus, "bus:/sfx-unpause", begins with the same text as "bus:/sfx" but is not below it,
    // so the 0.2 reaches Blip alone. Hum's 0.5 and 2 come from its parameter.
    _audio.SetParameter(Play("Hum"), "Move", 1);
    _audio.FindBus("bus:/sfx")->Volume = 0.2f;
    EXPECT_THAT(_audio.Playing(),
                testing::ElementsAre(testing::FieldsAre("Blip", 0.2f, 1), testing::FieldsAre("Hum", 0.5f, 2)));
}

TEST_F(AudioEngineTest, TheOldestVoiceMakesRoomAndAnUnloadedBankTakesItsSounds) {
    const AudioInstance first = Play("Blip");
    Play("Blip");
    // Blip allows two voices, so this third start stops the first.
    Play("Blip");
    EXPECT_EQ(_audio.State(first), AudioPlaybackState::Stopped);
    EXPECT_EQ(_audio.Playing().size(), 2u);

    _audio.UnloadBank("Test");
    EXPECT_EQ(_audio.InstanceCount(), 0);
    EXPECT_EQ(_audio.CreateInstance("Blip"), AudioInstance());
    EXPECT_THROW(_audio.LoadBank("Missing"), FileNotFoundException);
}

TEST_F(AudioEngineTest, TheOutputLoopsFadesAndPlacesSounds) {
    _audio.SetOutput(OpenSoundRecorder(_recording));
    const AudioInstance hum = Play("Hum");
    // One second is twice the tone's length, so anything still heard has looped.
    _game.Step(60);
    const int loud = PeakOver(5);
    EXPECT_GT(loud, 5000);

    _audio.Stop(hum, AudioStopMode::AllowFadeOut);
    // The fade lasts 0.25 s, or 15 frames. After 8 of them about half the level is left, and 21
    // frames in it is over.
    _game.Step(8);
    EXPECT_THAT(PeakOver(1), testing::AllOf(testing::Gt(loud / 4), testing::Lt(loud * 3 / 4)));
    _game.Step(12);
    EXPECT_LE(PeakOver(5), 2);

    _audio.SetListener([] { return Vec3(); });
    _audio.Attach(Play("Blip"), [] { return Vec3(10, 0, 0); });
    _game.Step(5);
    // Each call steps the game, so left and right are measured over successive frames. All 15
    // frames fit within Blip's 30.
    const int left = PeakOver(5, 0);
    EXPECT_GT(PeakOver(5, 1), 2 * left);
}

TEST_F(AudioEngineTest, AnOutputThatComesLateHearsTheBanksAndWhatPlaysAlready) {
    // As in a window, whose sound device opens after the first picture.
    const AudioInstance hum = Play("Hum");
    _audio.SetOutput(OpenSoundRecorder(_recording));
    _game.Step(5);
    EXPECT_GT(PeakOver(5), 5000);
    _audio.Stop(hum, AudioStopMode::Immediate);
    Play("Blip");
    _game.Step(1);
    EXPECT_GT(PeakOver(5), 5000);
}

TEST_F(AudioEngineTest, ALongSoundIsReadAsItPlaysAndLoopsWithoutAGap) {
    // Some seconds of music, more than is ever held whole: its voice reads the file a block at a time.
    std::vector<float> music;
    // The period is 100 samples, so 12 seconds hold 5760 whole cycles and the end joins the start
    // smoothly. A sixtieth of a second spans 8 cycles, enough for every frame to reach the crest.
    for (int index = 0; index < 48000 * 12; ++index) {
        music.push_back(0.5f * std::sin(static_cast<float>(index) * 2 * Pi / 100));
    }
    WriteFile(_package.Path() / "music.wav", AudioClip::FromFloats(music, 48000).ToWav());
    const AudioBank bank{{{.Id = "Music", .Bus = "bus:/music", .File = "music.wav", .Seconds = 12, .Loop = true}}};
    WriteFile(_package.Path() / AudioBank::IndexPath("Music"), ToJson(bank).Text());
    _audio.SetOutput(OpenSoundRecorder(_recording));
    _audio.LoadBank("Music");
    _audio.Start(_audio.CreateInstance("Music"));

    // Past its end and into its second time round, every frame is heard; a frame that takes half a second, as a
    // slow load does, starves nothing either.
    int quietest = 32767;
    for (int frame = 0; frame < 60 * 14; ++frame) {
        quietest = std::min(quietest, PeakOver(1));
        if (frame == 300) {
            _game.Step(1, 0.5);
        }
    }
    EXPECT_GT(quietest, 5000);

    // Its voices end with the bank that holds it, at once.
    _audio.UnloadBank("Music");
    _game.Step(1);
    EXPECT_LE(PeakOver(5), 2);
}

TEST_F(AudioEngineTest, ADamagedSoundIsNamedWhenADeviceLoadsItsBank) {
    // The recorder comes first, since it is with an output that loading the bank reads the sound.
    _audio.SetOutput(OpenSoundRecorder(_recording));
    WriteFile(_package.Path() / "tone.wav", "RIFF, and then no sound");
    EXPECT_THAT([&] { _audio.LoadBank("Test"); },
                testing::ThrowsMessage<ContentException>(testing::StartsWith("tone.wav: ")));
}

TEST(AudioClip, ADamagedFileIsAnError) {
    const std::string wav = AudioClip::FromFloats(std::array{0.0f, 0.5f, -2.0f}, 8000).ToWav();
    EXPECT_THAT(AudioClip::FromWav(wav).Samples, testing::ElementsAre(0, 16384, -32767));
    // Tries every proper prefix, from no bytes to all but the last.
    for (std::size_t length = 0; length < wav.size(); ++length) {
        EXPECT_THROW((void)AudioClip::FromWav(wav.substr(0, length)), ContentException) << length;
    }
}

} // namespace
} // namespace kestrel::engine
