/*
 * Drives an `AudioSystem` with sound requests, events, settings and themes, and checks what the
 * audio engine then plays. The fixture writes sound banks to a temporary package folder, starts
 * the system and runs one frame; tests then add components or events and step further. `Heard`
 * lists what has gain, while the engine's `Playing` list and instance count also catch what is
 * silent or left behind. A frame lasts 0.25 s, so a sound of 1 s takes four frames, and the frame
 * counts in the tests rest on that.
 */
#include "engine/assets/TypeRegistry.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "gamedata/DataTags.h"
#include "profile/settings/PlayerSettings.h"
#include "run/SystemsFixture.h"
#include "run/audio/AudioConfig.h"
#include "run/audio/AudioDataAssetExtensions.h"
#include "run/audio/AudioSystem.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/RunEvents.h"
#include "run/track/generator/GeneratorComponents.h"
#include "run/track/themes/ThemeConfig.h"
#include "run/triggers/TriggerComponents.h"

namespace kestrel::run {
namespace {

using namespace AudioDataAssetExtensions;
using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;

// Reports an endless run and does nothing else: the asynchronous methods finish at once, and no
// call changes what `Intent` returns.
class EndlessMode final : public IGameModeService {
    GameIntent Intent() const override { return {.Mode = GameMode::InfiniteRun}; }
    void EnterInfiniteGameMode() override {}
    Task<> EnterInfiniteGameModeAsync() override { co_return; }
    void EnterFiniteGameMode(FiniteGameModeSettings) override {}
    Task<> EnterFiniteGameModeAsync(FiniteGameModeSettings) override { co_return; }
    GameIntent PrepareFiniteGameMode(FiniteGameModeSettings) override { return {}; }
    void EnterPreparedGameMode(GameIntent) override {}
    void EnterTestlabGameMode(TestlabGameModeSettings) override {}
    Task<> EnterTestlabGameModeAsync(TestlabGameModeSettings) override { co_return; }
};

std::shared_ptr<AudioDataAsset> Sound(AudioData data) {
    auto asset = std::make_shared<AudioDataAsset>();
    asset->AudioData = std::move(data);
    return asset;
}

class AudioSystemTest : public SystemsFixture {
protected:
    AudioSystemTest() {
        // Has to come before the banks are written and `Start` is called, so that the system finds
        // its sounds under this folder.
        PerGame<Application>().PackageFolder = _package.Path();
        const auto music = [](std::string id) {
            return AudioEventDescription{.Id = id, .Bus = "bus:/music", .Loop = true};
        };
        WriteBank("Master", {{.Id = "Coin", .Seconds = 1, .MaxVoices = 99},
                             {.Id = "Hum", .Loop = true},
                             {.Id = "Unpause", .Bus = "bus:/sfx-unpause", .Seconds = 1},
                             music("Tunnel")});
        WriteBank("A", {music("AHome"), music("ARun")});
        WriteBank("B", {music("BHome"), music("BRun")});

        auto config = std::make_shared<AudioConfig>();
        config->PickupCoinCurvePitchTimer = 0.6f;
        config->UnpauseAudio = Sound({"Unpause"});
        config->TunnelBackgroundAudio = Sound({"Tunnel"});
        // The helpers that create audio components take no world argument, so they are pointed at
        // this test's world before the first of them is called.
        SetWorld(&_world);
        Start(std::make_shared<AudioSystem>(config, _settings, _mode));
        Frame();
    }

    void WriteBank(const std::string& name, std::vector<AudioEventDescription> sounds) {
        WriteFile(_package.Path() / AudioBank::IndexPath(name), ToJson(AudioBank{std::move(sounds)}).Text());
    }

    // Puts a theme on `_player`, which doubles as the active, loaded chunk, so a second call
    // replaces the first theme. The name supplies everything: "A" gives bank A, the tracks AHome
    // and ARun, and the key 65 from its first letter. Names that start alike would share a key.
    void EnterTheme(const std::string& name) {
        PerGame<TypeRegistry>().Add<AudioDataAsset>();
        auto theme = std::make_shared<ThemeConfig>();
        ReadJson(Json::Parse(fmt::format(R"({{"audioBanks":["{0}"],"bgMusic":{{"audioData":{{"reference":"{0}Home"}}}},
            "inRunMusic":{{"audioData":{{"reference":"{0}Run"}}}}}})",
                                         name)),
                 *theme, ContentDialect);
        _world.GetOrAdd<Chunk>(_player);
        _world.GetOrAdd<ChunkActive>(_player);
        _world.GetOrAdd<ChunkLoaded>(_player).Theme = {.Key = static_cast<std::uint32_t>(name[0]), .Configs = {theme}};
    }

    // A sound at zero gain is left out even though the engine still lists it.
    std::vector<std::string> Heard() const {
        std::vector<std::string> sounds;
        for (const auto& playing : _audio.Playing()) {
            if (playing.Gain > 0) {
                sounds.push_back(playing.Sound);
            }
        }
        return sounds;
    }

    // Runs a frame itself, so the request has been handled by the time the caller gets the entity
    // and perhaps deletes it.
    Entity CollectCoin(bool grounded) {
        const Entity coin = *TryAddAudioComponent(_coin, false);
        _world.Add(coin, GroundedComponent{grounded});
        _world.Add<TriggeredComponent>(coin);
        Frame();
        return coin;
    }

    TempFolder _package;
    profile::PlayerSettings _settings;
    EndlessMode _mode;
    AudioEngine& _audio = PerGame<AudioEngine>();
    std::shared_ptr<AudioDataAsset> _coin = Sound({"Coin", DataTags::Audio::Parameters_CoinCurvePitch});
    std::shared_ptr<AudioDataAsset> _hum =
        Sound({.Reference = "Hum", .StopEvent = DataTags::Audio::StopEvents_RunOver});
};

// Successive pickups are one frame apart, and 0.25 s is inside the 0.6 s limit, so each one in the
// air climbs a semitone; the one on the ground plays at 0 and restarts the climb. Three empty
// frames add 0.75 s, which is over the limit, so the last pickup is back at 1.
TEST_F(AudioSystemTest, AirbornePickupsClimbUntilTheGroundOrAPause) {
    std::vector<float> semitones;
    const auto listening = _audio.Started.Subscribe(
        [&](const auto& sound) { semitones.push_back(std::round(12 * std::log2(sound.Pitch))); });
    for (const bool grounded : {false, false, false, true, false, false}) {
        CollectCoin(grounded);
    }
    Frames(3);
    CollectCoin(false);
    EXPECT_THAT(semitones, ElementsAre(1, 2, 3, 0, 1, 2, 1));
}

TEST_F(AudioSystemTest, ADeletedEntitysOneShotPlaysOutAndItsLoopFades) {
    const int instances = _audio.InstanceCount();
    const Entity loop = *TryCreateUpdateComponent(_hum, std::make_shared<AudioParameters>(), false);
    // The argument is evaluated first, and the frame inside it starts both sounds; the entities go
    // only after that.
    _world.DelEntity(CollectCoin(true));
    _world.DelEntity(loop);
    // With the frame in `CollectCoin` this makes 0.75 s, so the 1 s coin is still sounding. The
    // two frames after the check take it to 1.25 s, when no instance may remain.
    Frames(2);
    EXPECT_THAT(Heard(), ElementsAre("Coin"));
    Frames(2);
    EXPECT_EQ(_audio.InstanceCount(), instances);
}

TEST_F(AudioSystemTest, WithSoundOffNothingPilesUpAndStopsStillAct) {
    const int entities = _world.EntityCount();
    TryCreateAudioComponent(_hum, false);
    Frame();
    _settings.SetIsSfxEnabled(false);
    TryCreateAudioComponent(_coin);
    TryCreateStopComponent(_hum, AudioStopMode::Immediate);
    Frame();
    EXPECT_EQ(_world.EntityCount(), entities);

    // Switching sound back on shows that the coin request was dropped, not postponed, and that the
    // loop was stopped, not just muted.
    _settings.SetIsSfxEnabled(true);
    Frame();
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(AudioSystemTest, APauseSilencesTheWorldUntilTheUnpauseSoundHasEndedAndADeathCutsItOff) {
    TryCreateAudioComponent(_hum, false);
    Frame(GamePausedEvent{});
    EXPECT_THAT(Heard(), IsEmpty());
    EXPECT_EQ(_audio.FindBus(AudioGroup::MUSIC)->Volume, 0.5f);
    Frame(GameUnpausedEvent{});
    EXPECT_THAT(Heard(), ElementsAre("Unpause"));
    // Together with the unpause frame this is 1.25 s, enough for the 1 s sound to end and the loop
    // to return without a new request.
    Frames(4);
    EXPECT_THAT(Heard(), ElementsAre("Hum"));
    EXPECT_EQ(_audio.FindBus(AudioGroup::MUSIC)->Volume, 1);
    Frame(DeathEvent{});
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(AudioSystemTest, ANewThemeInARunComesByWayOfTheTunnelTrack) {
    EnterTheme("A");
    Frame();
    EXPECT_THAT(Heard(), ElementsAre("AHome"));
    Frame(StateChangeEvent{GameState::HomeToRun});
    _shared.State.Current = GameState::Run;
    Frames(2);
    const int entities = _world.EntityCount();

    EnterTheme("B");
    // Each pass covers six frames, 1.5 s, and looks after the third, when the gain is about half.
    // The samples at 0.75, 2.25, 3.75 and 5.25 s therefore see ARun fading out, the tunnel track
    // fading in and then out, and BRun fading in, with one audible track each time.
    for (const char* expected : {"ARun", "Tunnel", "Tunnel", "BRun"}) {
        Frames(3);
        EXPECT_THAT(Heard(), ElementsAre(expected));
        EXPECT_THAT(_audio.Playing().at(0).Gain, FloatNear(0.5f, 0.01f));
        Frames(3);
    }
    EXPECT_FALSE(_audio.IsBankLoaded("A"));
    EXPECT_EQ(_world.EntityCount(), entities);
    EXPECT_EQ(_audio.InstanceCount(), 2);
}

TEST_F(AudioSystemTest, OutsideARunOneTrackPlaysWhateverCameBetween) {
    _shared.State.Current = GameState::Run;
    EnterTheme("A");
    Frames(8);
    _shared.State.Current = GameState::Cleanup;
    EnterTheme("B");
    // The state field still says `Cleanup`; only the event announces `Home`.
    Frame(StateChangeEvent{GameState::Home});
    Frames(2);
    EXPECT_THAT(Heard(), ElementsAre("BHome"));

    _settings.SetIsMusicEnabled(false);
    Frames(2);
    // Asks `Playing` and not `Heard`, because with music off the track has to be gone, not merely
    // at zero gain.
    EXPECT_THAT(_audio.Playing(), IsEmpty());
    _settings.SetIsMusicEnabled(true);
    Frames(30);
    EXPECT_THAT(Heard(), ElementsAre("BHome"));
}

} // namespace
} // namespace kestrel::run
