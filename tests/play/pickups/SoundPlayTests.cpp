/*
 * Listens to the game as it is played: which sounds start, which can be heard at a given moment
 * and how the mixed output measures. Three tests send the audio engine's output to a recorder from
 * OpenTrack's `prepare` callback and examine the samples for level, loudness or clicks. The others
 * read the engine's list of playing sounds, its start events or the tally in SoundsStarted.
 * CollectEverything and QuitToHome supply a busy run and the way back from it. A recording is
 * declared before its game, so that it outlives the recorder that fills it.
 */
#include "OpenTrack.h"
#include "core/container/DiContainer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/Loudness.h"
#include "engine/base/Files.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "play/support/FixtureRun.h"
#include "profile/settings/PlayerSettings.h"
#include "run/perks/PerkEvents.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using namespace DataTags::Themed;
using testing::ElementsAre;
using testing::IsEmpty;

// Leaves out sounds that play at zero gain, which InstanceCount may still include. A sound playing
// twice is listed twice.
std::vector<std::string> Heard() {
    std::vector<std::string> sounds;
    for (const auto& playing : PerGame<AudioEngine>().Playing()) {
        if (playing.Gain > 0) {
            sounds.push_back(playing.Sound);
        }
    }
    return sounds;
}

/// The particle effects that are emitting or still have particles in the air.
int PlayingEffects() {
    int playing = 0;
    for (const auto& root : PerGame<Scene>().Roots()) {
        for (const auto& effect : root->GetComponentsInChildren<ParticleSystem>()) {
            playing += effect->IsPlaying() ? 1 : 0;
        }
    }
    return playing;
}

/// Leaves the rider on the board with every power-up running and coins in the air.
void CollectEverything(OpenTrack& game) {
    // The battery and the magnet come early: the one is there for the ride, the other draws in
    // coins from the side lanes.
    for (const DataTag pickup :
         {PickupBattery, PickupMagnet, PickupCoinDoubler, PickupKey, PickupSecretStar, PickupBouncyShield}) {
        game.Collect(pickup);
    }
    game.Ride();
    for (int index = 0; index < 15; ++index) {
        game.Place(PickupCoin, 5 + static_cast<float>(index), index % 3 - 1);
    }
    game.Collect(PickupCoinSack);
}

// The presses have to follow the order of the screens. The seconds at the end let the run's music
// give way, so that callers can expect the home music alone.
void QuitToHome(OpenTrack& game) {
    game.Press("pause");
    game.Press("finishGame");
    game.Press("continueButton");
    game.Reach("Home");
    game.ReachHome();
    game.Seconds(4);
}

TEST(SoundPlay, ABusyRunIsHeardThroughoutAndNeverClips) {
    AudioClip recording;
    // Set in the callback because the constructor returns only after the run has begun.
    OpenTrack game({.Walls = true}, [&] { PerGame<AudioEngine>().SetOutput(OpenSoundRecorder(recording)); });
    // Skips what was recorded on the way into the run.
    const std::size_t start = recording.Samples.size();
    CollectEverything(game);
    // The track has walls, so the run ends in a crash, and the second after it is measured too.
    game.SecondsUntil([&] { return game.Rider()->Dying; });
    game.Seconds(1);

    const TempFolder folder;
    WriteFile(folder.Path() / "run.wav", recording.ToWav());
    // Measures the samples read back from the WAV file, so the conversion to the file's format is
    // covered as well.
    const auto samples = AudioClip::FromWav(ReadFile(folder.Path() / "run.wav")).Samples;
    // Samples are interleaved, so a second holds the rate times the channels: 96000 at 48000 Hz in
    // stereo.
    const auto second = static_cast<std::size_t>(recording.SampleRate * recording.Channels);
    int peak = 0;
    double quietest = 32768;
    // Takes whole seconds only. A shorter remainder divided by a full second's samples would look
    // quieter than it is.
    for (std::size_t from = start; from + second <= samples.size(); from += second) {
        double energy = 0;
        for (std::size_t index = from; index < from + second; ++index) {
            peak = std::max(peak, std::abs(samples[index]));
            energy += samples[index] * samples[index];
        }
        // The root mean square of this second; the lowest one shows whether the sound ever dropped
        // out.
        quietest = std::min(quietest, std::sqrt(energy / static_cast<double>(second)));
    }
    RecordProperty("peak", peak);
    RecordProperty("quietest", static_cast<int>(quietest));
    // Full scale is 32767, so this keeps about 0.8 dB of headroom.
    EXPECT_LT(peak, 30000);
    // About 41 dB below full scale, required of the quietest second.
    EXPECT_GT(quietest, 300);
}

TEST(SoundPlay, ARunAndHomeAreAsLoudAsAPublishedGameWithoutClipping) {
    AudioClip recording;
    OpenTrack game({}, [&] { PerGame<AudioEngine>().SetOutput(OpenSoundRecorder(recording)); });
    // Halving turns a count of interleaved stereo samples into one of frames.
    const std::size_t runFrom = recording.Samples.size() / 2;
    for (int round = 0; round < 4; ++round) {
        for (int coin = 0; coin < 12; ++coin) {
            // Four coins to a lane, two metres apart: 6 to 12 metres ahead on lane -1, 14 to 20 on
            // lane 0 and 22 to 28 on lane 1.
            game.Place(PickupCoin, 6 + 2 * static_cast<float>(coin), coin / 4 - 1);
        }
        game.Collect(round % 2 == 0 ? PickupMagnet : PickupCoinDoubler);
        // Left and right alternate, so the rider is back in the starting lane after every two
        // rounds.
        game.Key(round % 2 == 0 ? "Left" : "Right");
        game.Seconds(2);
        game.Key("Up");
        game.Seconds(3);
    }
    // Taken before quitting, so the pause screen and the way home belong to the home part.
    const std::size_t homeFrom = recording.Samples.size() / 2;
    QuitToHome(game);
    game.Seconds(8);

    const struct {
        std::string_view Part;
        Loudness Heard;
    } parts[] = {{"run", MeasureLoudness(recording, runFrom, homeFrom)},
                 {"home", MeasureLoudness(recording, homeFrom)}};
    for (const auto& [part, heard] : parts) {
        // Integrated loudness can be missing, and it is dereferenced below, so the test has to
        // stop here without it.
        ASSERT_TRUE(heard.Integrated) << part;
        RecordProperty(std::string(part) + ".lufs", fmt::format("{:.1f}", *heard.Integrated));
        RecordProperty(std::string(part) + ".dbtp", fmt::format("{:.1f}", heard.TruePeakDecibels()));
        // In LUFS: anything from -18 to -14 passes.
        EXPECT_NEAR(*heard.Integrated, -16, 2) << part;
        // True peak estimates the signal between the samples, so it can exceed the highest sample.
        EXPECT_LT(heard.TruePeakDecibels(), -1) << part;
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// Records past the point where the run's music starts over and compares the largest jump between
// samples there with the largest anywhere else.
TEST(SoundPlay, TheRunsMusicGoesRoundWithoutAClickUnderABusyRun) {
    AudioClip recording;
    std::optional<std::size_t> musicFrom;
    Subscription listening;
    OpenTrack game({.FramesPerSecond = 30}, [&] {
        PerGame<AudioEngine>().SetOutput(OpenSoundRecorder(recording));
        listening = PerGame<AudioEngine>().Started.Subscribe([&](const auto& started) {
            // Only the first start sets the mark; a later one would move it away from the
            // beginning of the music.
            if (started.Sound == "MusicRun" && !musicFrom) {
                musicFrom = recording.Samples.size();
            }
        });
    });
    ASSERT_TRUE(musicFrom);
    const AudioEventDescription& music = *PerGame<AudioEngine>().FindEvent("MusicRun");
    // The music's length in frames is cut to a whole number before doubling, which keeps the
    // offset even. A length of 100.5 frames gives 200 samples; doubling first would give 201 and
    // land on the other channel.
    const auto seam = *musicFrom + static_cast<std::size_t>(music.Seconds * recording.SampleRate) * 2;
    // Continues until a second past the seam, collecting again and again so that the run stays
    // busy when the music comes round.
    while (recording.Samples.size() < seam + recording.SampleRate * 2) {
        CollectEverything(game);
        game.Seconds(12);
    }

    const TempFolder folder;
    WriteFile(folder.Path() / "run.wav", recording.ToWav());
    const AudioClip heard = AudioClip::FromWav(ReadFile(folder.Path() / "run.wav"));
    ASSERT_EQ(heard.Samples.size(), recording.Samples.size());
    // Within a frame's mixing of the seam, either way.
    const auto window = static_cast<std::size_t>(recording.SampleRate / 20) * 2;
    int peak = 0;
    int clipped = 0;
    int stepAtSeam = 0;
    int stepElsewhere = 0;
    // Starts one frame after the mark, so the sample two places back also belongs to the music.
    for (std::size_t index = *musicFrom + 2; index < heard.Samples.size(); ++index) {
        const int sample = heard.Samples[index];
        peak = std::max(peak, std::abs(sample));
        // Both ends of the range count, including -32768.
        clipped += sample >= 32767 || sample <= -32767;
        // Two places back is the previous sample of the same channel; the neighbouring one belongs
        // to the other channel.
        const int step = std::abs(sample - heard.Samples[index - 2]);
        // Picks the maximum to update: the one for 50 ms either side of the seam, or the one for
        // the rest. Adding the window to the index avoids an unsigned subtraction that could wrap
        // below zero.
        int& largest = index + window >= seam && index <= seam + window ? stepAtSeam : stepElsewhere;
        largest = std::max(largest, step);
    }
    RecordProperty("seconds", fmt::format("{:.1f}", heard.Seconds()));
    RecordProperty("peak", peak);
    RecordProperty("clipped", clipped);
    RecordProperty("stepAtSeam", stepAtSeam);
    RecordProperty("stepElsewhere", stepElsewhere);
    EXPECT_LT(peak, 30000);
    EXPECT_EQ(clipped, 0);
    // A click would be a jump greater than any that the busy mix makes by itself.
    EXPECT_LE(stepAtSeam, stepElsewhere);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// The rows share one run and depend on their order: the game is paused before it is resumed, and
// the board is charged before the trick, the jump and its expiry.
TEST(SoundPlay, EveryMoveCrashBoardEventAndButtonIsHeard) {
    using Act = std::function<void(OpenTrack&)>;
    // Presses the keys with a pause after each, then waits one more second so that late sounds
    // such as the landing are counted with the row.
    const auto keys = [](std::vector<std::string> names, float seconds = 0.25f) {
        return [=](OpenTrack& game) {
            for (const std::string& name : names) {
                game.Key(name);
                game.Seconds(seconds);
            }
            game.Seconds(1);
        };
    };
    const struct {
        Act Do;
        std::vector<std::string> Sounds;
    } cases[] = {
        {[](OpenTrack& game) { game.Seconds(1); }, {"Footstep"}},
        {keys({"Left", "Right"}), {"LaneChange"}},
        {keys({"Up"}), {"Jump", "Land"}},
        {keys({"Down"}), {"Roll"}},
        {keys({"Up", "Down"}), {"Dive"}},
        {[](OpenTrack& game) { game.Press("pause"); }, {"Button"}},
        {[](OpenTrack& game) { game.Press("resumeGame"); }, {"Button", "Unpause"}},
        {[](OpenTrack& game) {
             // Lets the countdown started by the row before run out before the board is charged.
             game.Seconds(4);
             game.Ride();
             game.Seconds(0.5f);
         },
         {"BoardCharge", "BoardCharged", "BoardActivated", "BoardRiding"}},
        {keys({"Space"}, 0.6f), {"BoardTrick"}},
        {keys({"Up"}, 1), {"BoardJump"}},
        {[](OpenTrack& game) { game.SecondsUntil([&] { return !game.Rider()->Riding; }, 40); }, {"BoardExpired"}},
    };
    {
        OpenTrack game({.FramesPerSecond = 30});
        for (const auto& [act, sounds] : cases) {
            // A copy of the tally, since the live one grows during the act.
            const std::map<std::string, int> before = game.SoundsStarted;
            act(game);
            for (const std::string& sound : sounds) {
                // Asks for an increase and not for a number, because footsteps and the like may
                // start many times. A sound not heard before counts from 0.
                EXPECT_GT(game.SoundsStarted[sound], before.contains(sound) ? before.at(sound) : 0) << sound;
            }
        }
        EXPECT_THAT(game.Errors(), IsEmpty());
    }

    // A new game, built after the block above has ended the first. The first wall takes the board
    // and a later one the rider, so each crash sounds exactly once.
    OpenTrack walls({.FramesPerSecond = 30, .Walls = true});
    walls.Ride();
    walls.SecondsUntil([&] { return !walls.Rider()->Riding; }, 12);
    walls.SecondsUntil([&] { return walls.Rider()->Dying; }, 12);
    walls.Seconds(1);
    for (const std::string_view sound : {"BoardCrash", "Crash"}) {
        EXPECT_EQ(walls.SoundsStarted[std::string(sound)], 1) << sound;
    }
    EXPECT_THAT(walls.Errors(), IsEmpty());
}

TEST(SoundPlay, PausingAndMutingLeaveOnlyTheMusic) {
    OpenTrack game;
    CollectEverything(game);
    game.Press("pause");
    // A few frames for the pause to silence the world's sounds.
    game.Step(5);
    EXPECT_THAT(Heard(), ElementsAre("MusicRun"));
    game.Press("resumeGame");
    // Longer than the countdown, after which the board's sound has to be back.
    game.Seconds(6);
    EXPECT_THAT(Heard(), testing::Contains("BoardRiding"));

    // Resolved from the game's own container, so the change reaches the running game.
    auto& settings = *game.Game().Entry().Container().Resolve<profile::PlayerSettings>();
    settings.SetIsSfxEnabled(false);
    CollectEverything(game);
    EXPECT_THAT(Heard(), ElementsAre("MusicRun"));
    QuitToHome(game);
    // Effects are switched on again only at home, where none left over from the run may come back.
    settings.SetIsSfxEnabled(true);
    game.Step(2);
    EXPECT_THAT(Heard(), ElementsAre("MusicHome"));
    // The home music, and the tunnel's, which is held ready without being heard.
    EXPECT_EQ(PerGame<AudioEngine>().InstanceCount(), 2);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(SoundPlay, EveryDistrictBringsItsMusicAndTakesItAwayAgain) {
    OpenTrack game({.FramesPerSecond = 20, .AllDistricts = true});
    std::set<std::string> tracks;
    for (int change = 0; change < 4; ++change) {
        // A copy of the name, to compare with as the rider moves on.
        const std::string district = game.Rider()->District;
        game.SecondsUntil([&] { return game.Rider()->District != district; }, 120);
        // Time for the old track to fade out before the list is read.
        game.Seconds(8);
        std::vector<std::string> music = Heard();
        // Footsteps are the one other sound expected on an empty track, so what remains must be a
        // single piece of music.
        std::erase(music, "Footstep");
        ASSERT_EQ(music.size(), 1u) << testing::PrintToString(music);
        tracks.insert(music[0]);
        // Heard or not, the tracks faded out are gone.
        EXPECT_EQ(std::ranges::count_if(PerGame<AudioEngine>().Playing(),
                                        [](const auto& playing) { return playing.Sound.starts_with("Music"); }),
                  1);
    }
    // The set is sorted, so this is alphabetical order and not the order of play. Four changes
    // giving four names means that no track came twice.
    EXPECT_THAT(tracks, ElementsAre("MusicCommercial", "MusicHarbor", "MusicPark", "MusicRun"));
    // One tunnel for each change of district.
    EXPECT_EQ(game.SoundsStarted["MusicTunnel"], 4);
    QuitToHome(game);
    EXPECT_THAT(Heard(), ElementsAre("MusicHome"));
    EXPECT_EQ(PerGame<AudioEngine>().InstanceCount(), 2);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(SoundPlay, FiftyRunsLeaveNothingBehind) {
    OpenTrack game({.FramesPerSecond = 20});
    // Pools fill and the home scenery varies, so the first runs set the bounds for the rest.
    int entities = 0;
    int objects = 0;
    // Empty until the first return home. That run is compared with itself and passes; every later
    // one has to match it.
    std::optional<int> effectsAtHome;
    for (int run = 1; run <= 50; ++run) {
        SCOPED_TRACE(run);
        CollectEverything(game);
        QuitToHome(game);
        ASSERT_THAT(Heard(), ElementsAre("MusicHome"));
        ASSERT_EQ(PerGame<AudioEngine>().InstanceCount(), 2) << "the music, and the tunnel's held in readiness";
        ASSERT_EQ(PlayingEffects(), effectsAtHome.value_or(PlayingEffects()));
        effectsAtHome = PlayingEffects();
        // The largest counts of the first ten runs become the bounds. A leak of one entity a run
        // would pass the allowance of 10 by about run 21, well before the end.
        if (run <= 10) {
            entities = std::max(entities, game.World().EntityCount());
            objects = std::max(objects, PerGame<Scene>().ObjectCount());
        }
        ASSERT_LE(game.World().EntityCount(), entities + 10);
        ASSERT_LE(PerGame<Scene>().ObjectCount(), objects + 30);
        if (run == 50) {
            RecordProperty("entities", fmt::format("{} after 50 runs, at most {} in the first 10",
                                                   game.World().EntityCount(), entities));
            RecordProperty("objects", fmt::format("{} after 50 runs, at most {} in the first 10",
                                                  PerGame<Scene>().ObjectCount(), objects));
            RecordProperty("effects", fmt::format("{} playing at home after every run", PlayingEffects()));
            RecordProperty("instances", PerGame<AudioEngine>().InstanceCount());
            // Stops at home, so the last figures recorded do not include a new run.
            break;
        }
        game.StartRun();
        // The constructor waits for the perks in the first run; later runs have to do so here
        // before anything is collected.
        game.SecondsUntil([&] { return game.Held<run::PerksInitialized>(); });
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(SoundPlay, LosingFocusDuringTheCountdownKeepsTheWorldSilent) {
    OpenTrack game;
    // On the board there is a riding sound that would be heard if the world woke up.
    game.Ride();
    game.Press("pause");
    game.Press("resumeGame");
    // Just into the countdown, so the focus is lost while the game is about to resume.
    game.Seconds(0.1f);
    game.Focus(false);
    game.Focus(true);
    game.Step(10);
    EXPECT_THAT(Heard(), ElementsAre("MusicRun"));
    // Longer than the countdown: regaining focus must not let it finish by itself.
    game.Seconds(5);
    EXPECT_THAT(Heard(), ElementsAre("MusicRun"));

    // A new press does resume the run, which shows that the silence was a pause and not a lost
    // sound.
    game.Press("resumeGame");
    game.Seconds(5);
    EXPECT_THAT(Heard(), testing::Contains("BoardRiding"));
}

// Plays on a saved veteran profile with a row of bubbles laid at 30 metres, and jumps there to
// meet them.
TEST(SoundPlay, EachBubbleOfARowSoundsOnceASemitoneHigher) {
    const SaveFolder saves;
    saves.WriteVeteran();
    FixtureRun game(saves, {{{"Bubbles", R"("z": 30)"}}});
    std::vector<int> semitones;
    const Subscription listening = PerGame<AudioEngine>().Started.Subscribe([&](const auto& started) {
        if (started.Sound == "Bubble") {
            // Converts a pitch ratio to semitones: 1 gives 0, about 1.059 gives 1 and about 1.122
            // gives 2.
            semitones.push_back(RoundToInt(12 * std::log2(started.Pitch)));
        }
    });
    game.SwipeAt(30, "Up");
    game.RunTo(120);
    // Three entries in rising order; a bubble that sounded twice would add a fourth.
    EXPECT_THAT(semitones, ElementsAre(0, 1, 2));
}

} // namespace
} // namespace kestrel
